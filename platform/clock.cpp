#include "platform/clock.h"

#include <allegro.h>

std::atomic<int> tick_counter{0};

void tick_handler()
{
    ++tick_counter;
    tick_counter.notify_all();
}

void start_clock()
{
    install_timer();
    install_int_ex(tick_handler, BPS_TO_TIMER(ticks_per_second));
}

void wait_for_tick()
{
    tick_counter.wait(tick_counter.load());
}
