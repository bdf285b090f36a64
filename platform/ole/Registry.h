// The registry stand-in: HKEY_CLASSES_ROOT as a small tree of keys with string values, persisted to a
// text file after every write, so what was written stays even when a later step fails.
//
// Key paths are relative to HKEY_CLASSES_ROOT, with backslashes between names; names of keys and values
// compare without regard to ASCII case and keep the case they were created with. Value name "" is the
// key's default value.
//
// The file: UTF-8 text, first line "vtplatform-registry 1", then for each key a line "[KEY\PATH]"
// followed by "@=\"default\"" and "\"Name\"=\"value\"" lines, with "\\" and "\"" as escapes. A missing
// file is an empty registry, made at the first write; a file with another first line, or with a line
// that is none of these, is refused and left untouched. Writes replace it atomically.
#pragma once
#include "platform/ole/Com.h"
#include <string>
#include <utility>
#include <vector>

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_KEY_HAS_CHILDREN = 1020;

// The file: set by the host; "" returns to the environment variable VT_REGISTRY, else
// $HOME/.local/share/vtplatform/registry.
void RegSetFileName(const std::string& file);
std::string RegFileName();

// Writes. Each is one write: it succeeds whole or changes nothing.
LONG RegCreateKeyPath(const std::string& path);   // with every missing key above it
LONG RegSetStringValue(const std::string& path, const std::string& name, const std::string& value);  // creates the key
LONG RegDeleteKeyPath(const std::string& path);   // ERROR_FILE_NOT_FOUND, ERROR_KEY_HAS_CHILDREN

// Reads.
bool RegKeyExists(const std::string& path);
LONG RegQueryStringValue(const std::string& path, const std::string& name, std::string& value);
LONG RegEnumSubKeys(const std::string& path, std::vector<std::string>& names);  // "" : the root
using TRegValues = std::vector<std::pair<std::string, std::string>>;
LONG RegEnumValues(const std::string& path, TRegValues& values);  // default first, as ""

// Test hook: the n-th write from now (1: the next) fails with ERROR_WRITE_FAULT; 0 turns it off.
void RegFailNthWrite(unsigned n);
