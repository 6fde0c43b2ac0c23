// The answers to "--help" and "--version", given before any game folder is read.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// The command-line options, one line each.
[[nodiscard]] std::string_view help_text() noexcept;
// The program's version and commit, and the assets folder it uses (found as at a start).
[[nodiscard]] std::string version_text();

// When an argument is "--help" or "--version" (the first of them counts), prints its answer on
// standard output and gives the exit code 0; else -1, and the start goes on.
[[nodiscard]] int answer_information_request(int argc, char** argv);

} // namespace engine
