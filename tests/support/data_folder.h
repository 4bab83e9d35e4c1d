// SPDX-License-Identifier: MIT
// Tests that run in a folder of their own choosing: the game opens its files
// by names relative to the working directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The working directory moved to `folder` for the object's life. Failing to
// get there is a fatal failure of the running test.
class working_folder
{
public:
    explicit working_folder(const std::string &folder);
    ~working_folder();
    working_folder(const working_folder &) = delete;
    working_folder &operator=(const working_folder &) = delete;

private:
    std::string left;
};

// A new empty folder under the system's temporary one, removed with
// everything in it at the object's end.
class fresh_folder
{
public:
    fresh_folder();
    ~fresh_folder();
    fresh_folder(const fresh_folder &) = delete;
    fresh_folder &operator=(const fresh_folder &) = delete;

    const std::string path;
};

// Each test in the build's data folder, where the game finds its pictures,
// fonts and sounds.
class in_data_folder : public ::testing::Test
{
private:
    working_folder here{KESMORA_DATA_DIR};
};

// Each test in a fresh folder of its own, for the files the game writes or
// reads by name ("data.txt", "tekst.txt").
class in_fresh_folder : public ::testing::Test
{
private:
    fresh_folder scratch;
    working_folder here{scratch.path};
};
