// SPDX-License-Identifier: MIT
#include "platform/regular_file.h"

#include <algorithm>
#include <optional>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/wide_text.h"

namespace {

// A handle closed however the function leaves.
struct file_handle
{
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit file_handle(HANDLE opened) : h(opened) {}
    file_handle(const file_handle &) = delete;
    file_handle &operator=(const file_handle &) = delete;
    ~file_handle() { close(); }
    bool open() const { return h != INVALID_HANDLE_VALUE; }
    bool close()
    {
        const bool closed = !open() || CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
        return closed;
    }
};

// A file on a disk that is not a folder: a device (NUL, CON, COM1), a pipe
// or a folder at the name counts as missing.
bool regular(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool write_all(HANDLE h, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(h, text.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// A name beside the file that nobody else can know in advance.
std::wstring fresh_name(const std::wstring &path, unsigned attempt)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const unsigned long long mix = static_cast<unsigned long long>(now.QuadPart) * 0x9E3779B97F4A7C15ull ^
                                   (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^ attempt;
    wchar_t suffix[24];
    wsprintfW(suffix, L".%08lx%04lx", static_cast<unsigned long>(mix >> 32),
              static_cast<unsigned long>(mix & 0xffff));
    return path + suffix;
}

}  // namespace

bool read_regular_file(const char *path, std::size_t limit, std::string &content)
{
    content.clear();
    const std::optional<std::wstring> name = path ? wide_text(path) : std::nullopt;
    if (!name || name->empty())
        return false;
    // Others may write or replace the file meanwhile, as they may elsewhere.
    file_handle file(CreateFileW(name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    bool ok = file.open() && regular(file.h);
    while (ok && content.size() < limit) {
        char buffer[4096];
        DWORD n = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, limit - content.size()));
        if (!ReadFile(file.h, buffer, wanted, &n, nullptr)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        content.append(buffer, n);
    }
    if (!ok)
        content.clear();
    return ok;
}

bool replace_file_whole(const std::string &path, const std::string &content)
{
    const std::optional<std::wstring> name = wide_text(path);
    if (!name || name->empty())
        return false;
    std::wstring temp_name;
    file_handle temp(INVALID_HANDLE_VALUE);
    // CREATE_NEW fails on anything already at the name, a link included.
    for (unsigned attempt = 0; attempt < 16 && !temp.open(); ++attempt) {
        temp_name = fresh_name(*name, attempt);
        temp.h = CreateFileW(temp_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (!temp.open() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (!temp.open())
        return false;
    const bool written = write_all(temp.h, content) && FlushFileBuffers(temp.h);
    // Unlike rename(), the move replaces a file already at the name; the
    // write-through flag returns only once the move itself is on disk.
    if (!temp.close() || !written ||
        !MoveFileExW(temp_name.c_str(), name->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp_name.c_str());
        return false;
    }
    return true;
}
