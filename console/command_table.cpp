// The console's command table and its line parser.
#include "console/command_table.hpp"

#include <limits>

namespace console {

namespace {

// The second member is the optional flag. The parser never looks at it: a missing argument leaves
// its slot unread, and the flag is there for whoever runs the command.
constexpr argument_kind numeric{argument_type::numeric, false};
constexpr argument_kind tag{argument_type::tag, false};
constexpr argument_kind text{argument_type::text, false};
constexpr argument_kind optional_tag{argument_type::tag, true};
constexpr argument_kind optional_text{argument_type::text, true};

// Shared by the rows that take this pair. These are arrays of exactly two so that they bind to the
// two-argument overload of args below.
constexpr argument_info amount_country[] = {{"amount", numeric}, {"country", optional_tag}};
constexpr argument_info province_country[] = {{"province", numeric}, {"country", optional_tag}};

// The args overloads pad a row to argument_slots entries and put the given ones in front, which
// table_is_sound demands. A command with three arguments needs another overload.
constexpr std::array<argument_info, argument_slots> args() {
	return {};
}
constexpr std::array<argument_info, argument_slots> args(argument_info a) {
	return {a, {}, {}, {}};
}
constexpr std::array<argument_info, argument_slots> args(argument_info const (&two)[2]) {
	return {two[0], two[1], {}, {}};
}

using id = command_id;

// A row's position and its id are separate numbers: "cheat" stands at position 8 but has id 9.
// Reordering rows therefore changes which entry comes first in lookups and listings, but not what
// a command does.
constexpr command_info table[] = {
	{"none", id::none, "Dummy command", args()},
	{"reload", id::reload, "Reloads SorEngine", args()},
	{"abort", id::abort, "Abnormally terminates execution", args()},
	{"clr", id::clr, "Clears console logs", args()},
	{"fps", id::fps, "Toggles FPS counter", args()},
	{"tag", id::tag, "Set the current player's country", args({"country", tag})},
	{"help", id::help, "Display help", args({"cmd", optional_text})},
	{"stats", id::stats, "Shows statistics of the current resources used", args({"type", optional_text})},
	{"cheat", id::cheat, "Finishes all casus belli, adds 99 diplo points, instant research and westernizes (if not already)", args()},
	{"dp", id::dp, "Adds the specified number of diplo points", args(amount_country)},
	{"rp", id::rp, "Adds the specified number of research points", args(amount_country)},
	{"inf", id::inf, "Adds the specified number of infamy", args(amount_country)},
	{"cbp", id::cbp, "Adds the specified % of progress towards CB fabrication", args(amount_country)},
	{"money", id::money, "Adds the specified amount of money to the national treasury", args(amount_country)},
	{"west", id::west, "Westernizes", args()},
	{"unwest", id::unwest, "Unwesternizes", args()},
	{"colour", id::colour, "An overview of available colors for complex text", args()},
	{"crisis", id::crisis, "Force a crisis to occur", args()},
	{"end_game", id::end_game, "Ends the game", args()},
	{"event", id::event, "Triggers a random country event by its legacy id", args({{"id", numeric}, {"target", optional_tag}})},
	{"angry", id::angry, "Makes everyone in your nation very militant", args({"amount", numeric})},
	{"pr", id::pr, "Increases prestige by amount", args(amount_country)},
	{"oos", id::oos, "Dump an OOS save", args()},
	{"graph", id::graph, "Dump an event graph", args()},
	{"dtt", id::dtt, "Dump the contents of a tooltip", args()},
	{"dxlsl", id::dxlsl, "Dump tags and province loc", args()},
	{"aiel", id::aiel, "Display AI elligibility", args()},
	{"fa", id::fa, "Force an alliance between you and a country", args({"country", tag})},
	{"ww", id::ww, "Win all current wars youre involved at", args()},
	{"toggle_ai", id::toggle_ai, "Toggles ON/OFF AI for countries", args({"country", tag})},
	{"ar", id::ar, "Always allow enacting reforms", args()},
	{"dida", id::dida, "Always allow taking decisions", args()},
	{"didp", id::didp, "Always showing all decisions", args()},
	{"cc", id::cc, "Complete all current constructions", args()},
	{"ir", id::ir, "Instant research", args()},
	{"ym", id::ym, "AI always accepts our deals", args()},
	{"saopt", id::saopt, "Set all events to auto choice", args()},
	{"caopt", id::caopt, "Clear all events from auto choice", args()},
	{"gi", id::gi, "Shows general game information", args()},
	{"spectate", id::spectate, "Become spectator nation", args()},
	{"conquer", id::conquer, "Annexes an entire nation (use 'all' for the entire world)", args({"tag", tag})},
	{"chow", id::chow, "Change province owner to country", args(province_country)},
	{"chcon", id::chcon, "Give province control to country", args(province_country)},
	{"chcow", id::chcow, "Give province to country", args(province_country)},
	{"provid", id::provid, "show province id in mouse tooltip", args()},
	{"addpop", id::addpop, "Add a certain ammount of population to your nation", args({"ammount", numeric})},
	{"instant_army", id::instant_army, "Instantly builds all armies", args()},
	{"instant_navy", id::instant_navy, "Instantly builds all navies", args()},
	{"instant_industry", id::instant_industry, "Instantly builds all industries", args()},
	{"add_year", id::add_year, "Add years to date", args({"amount", numeric})},
	{"doos", id::doos, "Toggle daily OOS check", args()},
	{"dmap", id::dmap, "Dumps the map in a MS Paint friendly format", args({"type", optional_text})},
	{"provnames", id::provnames, "Toggle daily province names", args()},
	{"lnv", id::lnv, "List national variables", args()},
	{"lgv", id::lgv, "List global flags", args()},
	{"lnf", id::lnf, "List national flags", args()},
	{"laf", id::laf, "List all flags", args()},
	{"tcore", id::tcore, "Toggle add/remove core", args(province_country)},
	{"innovate", id::innovate, "Instantly discovers an innovation. Just use the normal innovation's name with '_' instead of spaces.", args({"innovation", text})},
	{"ecodump", id::ecodump, "Starts writing economy info to the disk. Could deteriorate performance.", args()},
};
// Ids run from 0 to 60 and 30 has no command, which leaves 60. Together with the uniqueness check
// below, this count proves that every other id has a row, so a new id needs a new row and changed
// numbers here.
static_assert(std::size(table) == 60);

// Every id but 30 once, names unique and lower case, filled slots first.
constexpr bool table_is_sound() {
	// Indexed by id, so it needs 61 places for 0 to 60.
	bool seen[61] = {};
	for(auto const& c : table) {
		// The range test has to come first: it stops the evaluation before seen is read with an id
		// outside the array.
		if(uint8_t(c.id) > 60 || uint8_t(c.id) == 30 || seen[uint8_t(c.id)])
			return false;
		seen[uint8_t(c.id)] = true;
		for(char ch : c.name)
			if(ch >= 'A' && ch <= 'Z')
				return false;
		// Starts afresh for each command. Once an empty slot has been met, a filled one after it
		// fails the check, because the parser hands out tokens by position.
		bool empty_seen = false;
		for(auto const& a : c.arguments) {
			if(a.kind.type == argument_type::empty)
				empty_seen = true;
			else if(empty_seen)
				return false;
		}
	}
	// Compares each pair once. A duplicate name would leave the later row unreachable, since
	// find_command returns the first match.
	for(size_t i = 0; i < std::size(table); ++i)
		for(size_t j = i + 1; j < std::size(table); ++j)
			if(table[i].name == table[j].name)
				return false;
	return true;
}
static_assert(table_is_sound());

// Compares against fixed ASCII characters, so the locale plays no part and bytes of multi-byte
// UTF-8 characters, negative where char is signed, count as part of a word.
constexpr bool is_space(char c) noexcept {
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A leading '-' and the digits after it; past 32 bits clamped.
int32_t read_number(std::string_view token) noexcept {
	// The token must not be empty, because front() is read unchecked. The parser guarantees this
	// by starting each token at a character that is not whitespace.
	bool const negative = token.front() == '-';
	size_t at = negative ? 1 : 0;
	int64_t value = 0;
	// This is 2147483648, one more than the largest int32_t, so that "-2147483648" can still reach
	// the smallest value.
	constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
	// Clamping at every digit keeps the product small enough for 64 bits however long the token
	// is. Reading stops at the first character that is not a digit: "12abc" gives 12, and a lone
	// "-" gives 0.
	for(; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at)
		value = std::min(limit, value * 10 + (token[at] - '0'));
	value = negative ? -value : value;
	// Only a positive value can be too large here: "2147483648" becomes 2147483647, while the
	// negative limit fits as it is.
	if(value > std::numeric_limits<int32_t>::max())
		return std::numeric_limits<int32_t>::max();
	return int32_t(value);
}

// Turns one non-empty token into the value its slot expects. Bad input yields a default value
// rather than an error.
argument_value convert(std::string_view token, argument_type type) {
	switch(type) {
	case argument_type::numeric:
		// A token that starts with anything else, such as "abc" or "+5", still fills the slot with
		// the number 0, which differs from a slot that was never read.
		if((token.front() >= '0' && token.front() <= '9') || token.front() == '-')
			return read_number(token);
		return int32_t(0);
	case argument_type::tag: {
		std::string out(token);
		// The parser has lowered the whole line by now, so the capitals are restored here: "eng"
		// becomes "ENG". Digits stay as they are.
		for(auto& c : out)
			if(c >= 'a' && c <= 'z')
				c = char(c - 'a' + 'A');
		return out;
	}
	case argument_type::text:
		return std::string(token);
	// A token beyond the command's own arguments lands in an empty slot and is dropped: after
	// "reload now" the first value is still a monostate.
	case argument_type::empty:
		break;
	}
	return std::monostate{};
}

} // namespace

// The span views a constant with static lifetime, so callers may keep it and pointers into it.
std::span<command_info const> command_table() noexcept {
	return table;
}

// Case counts here, and the names are lower case, so callers must lower their text first. An empty
// name matches no row.
command_info const* find_command(std::string_view name) noexcept {
	for(auto const& c : table)
		if(c.name == name)
			return &c;
	return nullptr;
}

parsed_command parse_command_line(std::string_view line) {
	// A private copy to lower in place. The views cut from it below die with this function, which
	// is fine because convert copies tokens into strings or numbers.
	std::string lowered(line);
	for(auto& c : lowered)
		if(c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	std::string_view const text = lowered;

	size_t at = 0;
	// The name is taken from the very start of the line, so an empty line, or one that begins with
	// whitespace, has an empty first word and names no command.
	while(at < text.size() && !is_space(text[at]))
		++at;
	parsed_command out;
	auto const* found = find_command(text.substr(0, at));
	// Typing "none" finds the placeholder row, which is treated like an unknown name: the result
	// keeps its empty command and unread values.
	if(!found || found->id == command_id::none)
		return out;
	out.command = *found;

	auto skip_spaces = [&] {
		while(at < text.size() && is_space(text[at]))
			++at;
	};
	skip_spaces();
	// Ends at the end of the line or after the last slot, so a fifth token is ignored. For "dp 50
	// eng" slot 0 becomes the number 50, slot 1 the text "ENG", and the other two stay unread.
	for(size_t slot = 0; slot < argument_slots && at < text.size(); ++slot) {
		size_t const start = at;
		while(at < text.size() && !is_space(text[at]))
			++at;
		// The slot's position alone picks the type. A token is never moved to a later slot that
		// would suit it better, so an argument can't be left out before another one.
		out.values[slot] = convert(text.substr(start, at - start), out.command.arguments[slot].kind.type);
		skip_spaces();
	}
	return out;
}

} // namespace console
