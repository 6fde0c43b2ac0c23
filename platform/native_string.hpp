// Native strings: UTF-8 text as the operating system takes it for paths and names.
#pragma once
#include <string>
#include <string_view>

// What the other platform of this program keeps as UTF-16 is UTF-8 here. Texts that files or
// peers carry as UTF-16 are converted explicitly (platform/code_pages.hpp).
using native_char = char;
using native_string = std::string;
using native_string_view = std::string_view;
