// The console's fixed command table and the parser that turns a typed line into a command and its
// typed arguments.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace console {

// The executor's switch value; the numbers are not table positions (30 has no command).
enum class command_id : uint8_t {
	none = 0, reload = 1, abort = 2, clr = 3, fps = 4, tag = 5, help = 6, stats = 7, colour = 8, cheat = 9,
	dp = 10, rp = 11, inf = 12, money = 13, west = 14, unwest = 15, cbp = 16, crisis = 17, end_game = 18,
	event = 19, angry = 20, oos = 21, graph = 22, dtt = 23, dxlsl = 24, aiel = 25, pr = 26, fa = 27, ww = 28,
	toggle_ai = 29, ar = 31, dida = 32, didp = 33, ym = 34, cc = 35, ir = 36, gi = 37, spectate = 38,
	conquer = 39, chow = 40, chcon = 41, chcow = 42, tcore = 43, provid = 44, addpop = 45, instant_army = 46,
	instant_navy = 47, instant_industry = 48, add_year = 49, innovate = 50, doos = 51, dmap = 52,
	provnames = 53, lnv = 54, lgv = 55, lnf = 56, laf = 57, saopt = 58, caopt = 59, ecodump = 60,
};

enum class argument_type : uint8_t { empty = 0, numeric = 1, tag = 2, text = 3 };

// An argument slot's type and whether the executor may run the command without it.
struct argument_kind {
	argument_type type = argument_type::empty;
	bool optional = false;
	friend constexpr bool operator==(argument_kind, argument_kind) = default;
};

struct argument_info {
	std::string_view name;
	argument_kind kind;
};

inline constexpr size_t argument_slots = 4;

struct command_info {
	std::string_view name; // lower case
	command_id id = command_id::none;
	std::string_view description;
	std::array<argument_info, argument_slots> arguments{}; // the filled slots first
};

// Every command in table order: lookups, completion and help go in this order, and the earlier entry
// wins a tie. Entry 0 ("none") is a placeholder that the parser never yields.
std::span<command_info const> command_table() noexcept;

// Nothing read for the slot, a text (tags and texts), or a number.
using argument_value = std::variant<std::monostate, std::string, int32_t>;

struct parsed_command {
	command_info command; // all empty when the line names no command
	std::array<argument_value, argument_slots> values;
};

// The line lowered (ASCII), its first word matched exactly against the table, and up to four
// whitespace-separated tokens read into the command's slots: a number from a leading digit or '-'
// (clamped to 32 bits, else 0), a tag in capitals, a text as typed (lowered). Never fails.
[[nodiscard]] parsed_command parse_command_line(std::string_view line);

// The table entry with exactly this name, null when none has it.
[[nodiscard]] command_info const* find_command(std::string_view name) noexcept;

} // namespace console
