// The registry stand-in over its file (see Registry.h for the format).
#include "platform/ole/Registry.h"
#include "platform/vcl/SysUtils.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps a tree of named keys in one text file and works from that file rather than from a copy in
// memory. The key and value functions go through Write or Read, which split the path, take
// RegistryLock and load a fresh tree; Write then applies a change and saves the whole tree, while
// Read hands the found key to a callback. Load with Parse undoes what Save with Serialize does, so
// a change to the line format must be made on both sides. A failed load ends the call before
// saving, so a file that cannot be read is not overwritten.
constexpr const char* FirstLine = "vtplatform-registry 1";
// The registry holds registrations, not data: a larger file is refused as damaged.
constexpr off_t MaxFileBytes = 16 * 1024 * 1024;

// The root is a nameless node that only holds children: Write refuses the empty path and Parse an
// empty header, so no value is ever set on it.
struct TKey {
    std::string Name;
    // Without a value no default was set; an empty text is a default of its own and is written to
    // the file.
    std::optional<std::string> Default;
    TRegValues Values;
    std::vector<std::unique_ptr<TKey>> Children;

    TKey* Child(const std::string& name) const {
        for (const auto& child : Children)
            if (AnsiSameText(child->Name, name)) return child.get();
        return nullptr;
    }
    // An existing child keeps its spelling: Ensure("ABC") returns a key created as "Abc". New
    // children go last, so the file keeps creation order.
    TKey& Ensure(const std::string& name) {
        if (TKey* existing = Child(name)) return *existing;
        Children.push_back(std::make_unique<TKey>());
        Children.back()->Name = name;
        return *Children.back();
    }
    // An existing value is replaced in place and keeps its first spelling, so a name repeated in
    // the file ends up once, with the last text.
    void Set(const std::string& name, const std::string& value) {
        if (name.empty()) {
            Default = value;
            return;
        }
        for (auto& [existing, text] : Values) {
            if (AnsiSameText(existing, name)) {
                text = value;
                return;
            }
        }
        Values.emplace_back(name, value);
    }
};

// Held across a whole load, change and save, so that threads do not lose each other's writes. It
// is not recursive: code running under it must not call the public functions.
std::mutex RegistryLock;
std::string FileNameSetting;
unsigned WritesUntilFailure = 0;

// The file is read line by line and Escape covers only backslash and quote, so a line break inside
// a name or text would split its line.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Splits a key path into names; false when a name is empty or the path holds a line break.
bool SplitPath(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    if (path.empty()) return true;
    if (HasLineBreak(path)) return false;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('\\', start);
        names.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // Catches a leading, doubled or trailing backslash: "A\" gives "A" and then an empty name.
        if (names.back().empty()) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// For example, a"b\c becomes a\"b\\c.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

// Reads a quoted text at line[pos], moving pos past its closing quote.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& text) {
    if (pos >= line.size() || line[pos] != '"') return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // Only the two escapes that Escape produces are accepted; any other, or a line ending
            // after the backslash, is malformed.
            if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) return false;
            c = line[pos];
        }
        text += c;
    }
    return false;
}

// The line must not be empty, since line[0] is read unchecked; Parse skips empty lines first. The
// key changes only after the whole line was accepted.
bool ParseValueLine(const std::string& line, TKey& key) {
    size_t pos = 0;
    std::string name;
    // For '@' the name stays empty, which Set takes as the default value; a quoted empty name is
    // refused.
    if (line[0] == '@') {
        pos = 1;
    } else if (!ReadQuoted(line, pos, name) || name.empty()) {
        return false;
    }
    std::string value;
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (!ReadQuoted(line, pos, value) || pos != line.size()) return false;
    key.Set(name, value);
    return true;
}

bool Parse(const std::string& content, TKey& root) {
    size_t pos = 0;
    bool first = true;
    TKey* current = nullptr;
    std::vector<std::string> names;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            if (line != FirstLine) return false;
            first = false;
            continue;
        }
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']' || !SplitPath(line.substr(1, line.size() - 2), names) || names.empty())
                return false;
            current = &root;
            // Creates missing parents on the way and merges a header that occurs twice into one
            // key.
            for (const std::string& name : names) current = &current->Ensure(name);
        } else if (current == nullptr || !ParseValueLine(line, *current)) {
            return false;
        }
    }
    // A file of zero length never reaches the first-line check, so it is refused here, unlike a
    // missing file.
    return !first;
}

// A key without values still gets its header line, so it survives the next load. The empty path
// marks the root, which has no header.
void Serialize(const TKey& key, const std::string& path, std::string& out) {
    if (!path.empty()) {
        out += "[" + path + "]\n";
        if (key.Default) out += "@=\"" + Escape(*key.Default) + "\"\n";
        for (const auto& [name, value] : key.Values) out += "\"" + Escape(name) + "\"=\"" + Escape(value) + "\"\n";
    }
    for (const auto& child : key.Children) Serialize(*child, path.empty() ? child->Name : path + "\\" + child->Name, out);
}

// An empty VT_REGISTRY counts as unset. The choice is made anew at each call, so a changed setting
// applies from the next read or write.
std::string CurrentFileName() {
    if (!FileNameSetting.empty()) return FileNameSetting;
    if (const char* file = std::getenv("VT_REGISTRY"); file != nullptr && *file != 0) return file;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/vtplatform/registry";
}

// Loads the registry; ERROR_BADDB when the file is not one.
LONG Load(TKey& root) {
    const std::string file = CurrentFileName();
    FILE* stream = std::fopen(file.c_str(), "rb");
    // A missing file leaves root empty and succeeds. Other failures, such as a denied permission,
    // must be errors, or the next save would replace the existing registrations with a nearly
    // empty tree.
    if (stream == nullptr) return errno == ENOENT || errno == ENOTDIR ? ERROR_SUCCESS : ERROR_BADDB;
    struct stat info {};
    // Opening a directory for reading can succeed, so the type is checked on the open stream, and
    // the size before memory is allocated for it.
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxFileBytes) {
        std::fclose(stream);
        return ERROR_BADDB;
    }
    std::string content(size_t(info.st_size), '\0');
    const size_t read = std::fread(content.data(), 1, content.size(), stream);
    std::fclose(stream);
    content.resize(read);
    return Parse(content, root) ? ERROR_SUCCESS : ERROR_BADDB;
}

bool MakeDirectories(const std::string& file) {
    // For "/a/b/file" this makes "/a" and then "/a/b"; the search starts at 1 to pass over the
    // leading slash.
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string directory = file.substr(0, slash);
        if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

LONG Save(const TKey& root) {
    const std::string file = CurrentFileName();
    std::string content = std::string(FirstLine) + "\n";
    Serialize(root, "", content);
    if (!MakeDirectories(file)) return ERROR_WRITE_FAULT;
    // Placed beside the target because rename replaces a file atomically only within one file
    // system.
    const std::string temporary = file + ".tmp." + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return ERROR_WRITE_FAULT;
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    const bool complete = written == content.size() && fsync(fd) == 0;
    // The descriptor is closed first, whatever happened before, and rename runs only when all
    // bytes were written and synced. Until then the old file stays as it was.
    if (close(fd) != 0 || !complete || rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return ERROR_WRITE_FAULT;
    }
    return ERROR_SUCCESS;
}

TKey* Find(TKey& root, const std::vector<std::string>& names) {
    TKey* key = &root;
    for (const std::string& name : names) {
        key = key->Child(name);
        if (key == nullptr) return nullptr;
    }
    return key;
}

// Runs one write: load, change, save; nothing changes when any part fails.
template <class Change>
LONG Write(const std::string& path, Change&& change) {
    std::vector<std::string> names;
    if (!SplitPath(path, names) || names.empty()) return ERROR_INVALID_DATA;
    std::lock_guard guard(RegistryLock);
    // Only writes with a valid path count. With 2, the next write lowers it to 1 and goes on; the
    // one after reaches 0 and fails, which also turns the hook off.
    if (WritesUntilFailure > 0 && --WritesUntilFailure == 0) return ERROR_WRITE_FAULT;
    TKey root;
    LONG status = Load(root);
    if (status != ERROR_SUCCESS) return status;
    status = change(root, names);
    if (status != ERROR_SUCCESS) return status;
    return Save(root);
}

// The tree is gone on return, so reader must copy out what the caller keeps. The empty path is
// accepted here and gives the root.
template <class Reader>
LONG Read(const std::string& path, Reader&& reader) {
    std::vector<std::string> names;
    if (!SplitPath(path, names)) return ERROR_INVALID_DATA;
    std::lock_guard guard(RegistryLock);
    TKey root;
    const LONG status = Load(root);
    if (status != ERROR_SUCCESS) return status;
    TKey* key = Find(root, names);
    if (key == nullptr) return ERROR_FILE_NOT_FOUND;
    return reader(*key);
}

TKey& EnsurePath(TKey& root, const std::vector<std::string>& names) {
    TKey* key = &root;
    for (const std::string& name : names) key = &key->Ensure(name);
    return *key;
}

}  // namespace

void RegSetFileName(const std::string& file) {
    std::lock_guard guard(RegistryLock);
    FileNameSetting = file;
}

std::string RegFileName() {
    std::lock_guard guard(RegistryLock);
    return CurrentFileName();
}

void RegFailNthWrite(unsigned n) {
    std::lock_guard guard(RegistryLock);
    WritesUntilFailure = n;
}

LONG RegCreateKeyPath(const std::string& path) {
    return Write(path, [](TKey& root, const std::vector<std::string>& names) {
        EnsurePath(root, names);
        return ERROR_SUCCESS;
    });
}

LONG RegSetStringValue(const std::string& path, const std::string& name, const std::string& value) {
    if (HasLineBreak(name) || HasLineBreak(value)) return ERROR_INVALID_DATA;
    return Write(path, [&](TKey& root, const std::vector<std::string>& names) {
        EnsurePath(root, names).Set(name, value);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyPath(const std::string& path) {
    return Write(path, [](TKey& root, const std::vector<std::string>& names) {
        // Write has refused the empty path, so end() - 1 is valid. For a top-level key the parent
        // list is empty and Find returns the root.
        std::vector<std::string> parentNames(names.begin(), names.end() - 1);
        TKey* parent = Find(root, parentNames);
        TKey* key = parent == nullptr ? nullptr : parent->Child(names.back());
        if (key == nullptr) return ERROR_FILE_NOT_FOUND;
        if (!key->Children.empty()) return ERROR_KEY_HAS_CHILDREN;
        // Frees the key, so the predicate compares addresses only and key must not be used
        // afterwards.
        std::erase_if(parent->Children, [key](const auto& child) { return child.get() == key; });
        return ERROR_SUCCESS;
    });
}

// False also when the path is malformed or the file cannot be loaded.
bool RegKeyExists(const std::string& path) {
    return Read(path, [](TKey&) { return ERROR_SUCCESS; }) == ERROR_SUCCESS;
}

LONG RegQueryStringValue(const std::string& path, const std::string& name, std::string& value) {
    return Read(path, [&](TKey& key) {
        if (name.empty()) {
            if (!key.Default) return ERROR_FILE_NOT_FOUND;
            value = *key.Default;
            return ERROR_SUCCESS;
        }
        for (const auto& [existing, text] : key.Values) {
            if (AnsiSameText(existing, name)) {
                value = text;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

LONG RegEnumSubKeys(const std::string& path, std::vector<std::string>& names) {
    return Read(path, [&](TKey& key) {
        // Cleared only once the key was found, so a failed call leaves the caller's list as it
        // was.
        names.clear();
        for (const auto& child : key.Children) names.push_back(child->Name);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValues(const std::string& path, TRegValues& values) {
    return Read(path, [&](TKey& key) {
        values.clear();
        if (key.Default) values.emplace_back("", *key.Default);
        values.insert(values.end(), key.Values.begin(), key.Values.end());
        return ERROR_SUCCESS;
    });
}
