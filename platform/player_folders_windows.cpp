// SPDX-License-Identifier: MIT
// The player's folders the Windows way: progress and settings together in
// the player's roaming application data (AppData\Roaming\Kesmora), and the
// data installed beside the game's executable. Folders of data are joined
// in by junctions and files by hard links, which Windows lets any user make
// (its symbolic links need an administrator or developer mode). The desktop
// variables that choose_player_folders reads mean nothing here.
#include "platform/player_folders.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winioctl.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/wide_text.h"

namespace {

std::string failed(const std::string &what, const std::wstring &path, DWORD error = GetLastError())
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring why = text ? text : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!why.empty() && (why.back() == L'\n' || why.back() == L'\r' || why.back() == L'.'))
        why.pop_back();
    return what + " " + utf8_text(path) + ": " + utf8_text(why);
}

std::optional<std::wstring> roaming_data_folder()
{
    wchar_t *found = nullptr;
    std::optional<std::wstring> folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &found)))
        folder = found;
    CoTaskMemFree(found);
    return folder;
}

std::optional<std::wstring> executable_folder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::nullopt;
    return path.substr(0, slash);
}

DWORD attributes_of(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str());
}

bool is_folder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The reparse data of a junction (a mount point) as the file system keeps it.
struct junction_data
{
    DWORD tag;
    WORD data_length;
    WORD reserved;
    WORD substitute_offset;
    WORD substitute_length;
    WORD print_offset;
    WORD print_length;
    wchar_t names[1];
};
constexpr std::size_t junction_header = offsetof(junction_data, substitute_offset);

// The folder a junction points at; null for anything else.
std::optional<std::wstring> junction_target(const std::wstring &link)
{
    const HANDLE h = CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    alignas(junction_data) unsigned char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
    DWORD got = 0;
    const bool read = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(h);
    const auto *data = reinterpret_cast<const junction_data *>(buffer);
    if (!read || got < sizeof(junction_data) || data->tag != IO_REPARSE_TAG_MOUNT_POINT)
        return std::nullopt;
    std::wstring target(data->names + data->substitute_offset / sizeof(wchar_t),
                        data->substitute_length / sizeof(wchar_t));
    if (target.rfind(L"\\??\\", 0) == 0)
        target.erase(0, 4);
    return target;
}

// A junction is an empty folder carrying the name of its target.
bool make_junction(const std::wstring &target, const std::wstring &link)
{
    if (!CreateDirectoryW(link.c_str(), nullptr))
        return false;
    const HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        RemoveDirectoryW(link.c_str());
        SetLastError(error);
        return false;
    }
    const std::wstring substitute = L"\\??\\" + target;
    // Both names, each with its terminating NUL, after the header.
    const std::size_t names_bytes = (substitute.size() + 1 + target.size() + 1) * sizeof(wchar_t);
    alignas(junction_data) unsigned char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE] = {};
    bool made = offsetof(junction_data, names) + names_bytes <= sizeof buffer;
    if (made) {
        auto *data = reinterpret_cast<junction_data *>(buffer);
        data->tag = IO_REPARSE_TAG_MOUNT_POINT;
        data->data_length = static_cast<WORD>(offsetof(junction_data, names) - junction_header + names_bytes);
        data->substitute_length = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
        data->print_offset = static_cast<WORD>(data->substitute_length + sizeof(wchar_t));
        data->print_length = static_cast<WORD>(target.size() * sizeof(wchar_t));
        std::memcpy(data->names, substitute.c_str(), substitute.size() * sizeof(wchar_t));
        std::memcpy(data->names + substitute.size() + 1, target.c_str(), target.size() * sizeof(wchar_t));
        DWORD ignored = 0;
        made = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer,
                               static_cast<DWORD>(offsetof(junction_data, names) + names_bytes), nullptr, 0,
                               &ignored, nullptr);
    }
    const DWORD error = GetLastError();
    CloseHandle(h);
    if (!made) {
        RemoveDirectoryW(link.c_str());
        SetLastError(error);
    }
    return made;
}

// A hard link to a file of data, or a copy of it where the system refuses
// the link (Linux refuses links to another user's files under Wine).
bool link_or_copy_file(const std::wstring &target, const std::wstring &link)
{
    return CreateHardLinkW(link.c_str(), target.c_str(), nullptr) != 0 ||
           CopyFileW(target.c_str(), link.c_str(), TRUE) != 0;
}

// Where the file system makes no junctions (Wine's does not), a folder of
// data is joined in as a folder of its own holding a link to each file.
bool fill_with_links(const std::wstring &target, const std::wstring &link)
{
    if (!CreateDirectoryW(link.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((target + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool linked = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring from = target + L"\\" + name, to = link + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            linked = fill_with_links(from, to);
        else if (attributes_of(to) == INVALID_FILE_ATTRIBUTES)
            linked = link_or_copy_file(from, to);
    } while (linked && FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    SetLastError(error);
    return linked;
}

// The folder of links is made whole under another name first: a folder
// at the link's name counts as the player's own from then on.
bool link_folder_by_files(const std::wstring &target, const std::wstring &link)
{
    const std::wstring partial = link + L".partial";
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(partial), ignored);
    if (!fill_with_links(target, partial) || !MoveFileW(partial.c_str(), link.c_str())) {
        const DWORD error = GetLastError();
        std::filesystem::remove_all(std::filesystem::path(partial), ignored);
        SetLastError(error);
        return false;
    }
    return true;
}

// A junction already right is left alone, one pointing elsewhere is made
// anew, and anything else at the name is the player's own and stays. A file
// of data already there is the player's unless it is the data's own file.
bool link_data(const std::wstring &target, const std::wstring &link, std::string &complaint)
{
    const DWORD seen = attributes_of(link);
    const bool exists = seen != INVALID_FILE_ATTRIBUTES;
    const bool reparse = exists && (seen & FILE_ATTRIBUTE_REPARSE_POINT);
    if (exists && !reparse)
        return true;
    if (is_folder(attributes_of(target))) {
        if (reparse) {
            const std::optional<std::wstring> points_at = junction_target(link);
            if (!points_at)
                return true;  // a link of the player's own making
            if (*points_at == target)
                return true;
            if (!RemoveDirectoryW(link.c_str())) {
                complaint = failed("cannot link", link);
                return false;
            }
        }
        if (make_junction(target, link))
            return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION) || !link_folder_by_files(target, link)) {
            complaint = failed("cannot link", link, error == ERROR_NOT_SUPPORTED ? GetLastError() : error);
            return false;
        }
        return true;
    }
    if (reparse)
        return true;
    if (!link_or_copy_file(target, link)) {
        complaint = failed("cannot link", link);
        return false;
    }
    return true;
}

// Makes a folder and every missing folder above it.
bool make_folders(const std::wstring &path, std::string &complaint)
{
    const int made = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) {
        complaint = failed("cannot make", path, static_cast<DWORD>(made));
        return false;
    }
    if (!is_folder(attributes_of(path))) {
        complaint = failed("cannot make", path, ERROR_DIRECTORY);
        return false;
    }
    return true;
}

std::optional<std::wstring> full_path(const std::wstring &path)
{
    wchar_t full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 4)
        return std::nullopt;
    std::wstring result(full, length);
    while (result.size() > 3 && (result.back() == L'\\' || result.back() == L'/'))
        result.pop_back();
    return result;
}

}  // namespace

// An empty data folder is the executable's own: the data is installed beside it.
bool settle_in_player_folders(const std::string &data_folder,
                              const std::vector<std::string> &data_names,
                              player_folders &settled, std::string &complaint)
{
    const std::optional<std::wstring> roaming = roaming_data_folder();
    if (!roaming) {
        complaint = "cannot find the application data folder";
        return false;
    }
    const std::wstring play = *roaming + L"\\Kesmora";
    if (!make_folders(play, complaint))
        return false;
    const std::optional<std::wstring> given = data_folder.empty() ? executable_folder() : wide_text(data_folder);
    const std::optional<std::wstring> data = given ? full_path(*given) : std::nullopt;
    if (!data || !is_folder(attributes_of(*data))) {
        complaint = "cannot find the data in " + (data_folder.empty() ? std::string("the game's folder") : data_folder);
        return false;
    }
    for (const std::string &name : data_names) {
        const std::optional<std::wstring> wide = wide_text(name);
        if (!wide) {
            complaint = "cannot link " + name;
            return false;
        }
        if (!link_data(*data + L"\\" + *wide, play + L"\\" + *wide, complaint))
            return false;
    }
    if (!SetCurrentDirectoryW(play.c_str())) {
        complaint = failed("cannot enter", play);
        return false;
    }
    // The settings stay beside the progress: both are the player's own data
    // for this program, and roam with them.
    settled.play = utf8_text(play);
    settled.settings_folder.clear();
    return true;
}

std::optional<std::string> installed_data_folder(const char *named)
{
    if (named && *named)
        return std::string(named);
    const std::optional<std::wstring> folder = executable_folder();
    const std::optional<std::wstring> mark = wide_text(installed_mark);
    if (folder && mark && attributes_of(*folder + L"\\" + *mark) != INVALID_FILE_ATTRIBUTES)
        return std::string();
    return std::nullopt;
}
