// The command table generated from the command list, and the lookups that read it.
#include "commands/command_table.hpp"

#include "commands/alliances.hpp"
#include "commands/cheats.hpp"
#include "commands/colonies.hpp"
#include "commands/economy.hpp"
#include "commands/event_choices.hpp"
#include "commands/influence.hpp"
#include "commands/movement.hpp"
#include "commands/notice_payloads.hpp"
#include "commands/peace.hpp"
#include "commands/politics.hpp"
#include "commands/province_commands.hpp"
#include "commands/relations.hpp"
#include "commands/units.hpp"
#include "commands/war.hpp"
#include "platform/assertion.hpp"

#include <iterator>
#include <type_traits>

namespace command {

namespace {

// COMMAND_LISTED puts the list's wire word after wire_rule::, so these names must match the words
// used in the list.
enum class wire_rule : uint8_t { payload, whole, header };

template<typename P>
constexpr uint8_t wire_of(wire_rule w) noexcept {
	// Keeps 4 + sizeof(P) within the 76 bytes of a record, which also fits a uint8_t; a 12-byte
	// payload gives 16.
	static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= sizeof(command_record::data));
	switch(w) {
	case wire_rule::payload: return uint8_t(4 + sizeof(P)); // no_payload: the header and one zero byte
	case wire_rule::whole: return uint8_t(sizeof(command_record));
	case wire_rule::header: return 5;
	}
	return uint8_t(sizeof(command_record));
}

// One entry of the list as the table needs it.
struct listed_type {
	uint8_t number = 0;
	char const* name = "";
	command_kind kind = command_kind::never_valid;
	uint8_t wire_size = 76;
	std::span<payload_field const> fields;
	// Null both for a command listed without a rule and for one left to its topic; from_topic
	// tells the two apart.
	validate_fn validate = nullptr;
	execute_fn execute = nullptr;
	bool from_topic = false; // the topic file still builds the row
};

// The braces follow the member order of listed_type, so a member added there needs its place here.
// The effect column alone decides from_topic; remove_cv_t is needed because decltype of the
// constexpr `topic` is a const type.
constexpr listed_type listed_types[] = {
#define COMMAND_LISTED(number, name, kind, wire, payload, rule, effect) \
	{ uint8_t(command_type::name), #name, command_kind::kind, wire_of<payload>(wire_rule::wire), \
		fields_of<payload>.span(), rule_of<payload>::get<rule>(), effect_of<payload>::get<effect>(), \
		std::is_same_v<std::remove_cv_t<decltype(effect)>, topic_rows_t> },
	COMMAND_TYPES(COMMAND_LISTED)
#undef COMMAND_LISTED
};

// constexpr, so that list_is_sound can run at compile time. "ab" against "abc" stops at the end of
// a and compares its terminator with 'c', so a prefix is no match.
constexpr bool names_equal(char const* a, char const* b) noexcept {
	while(*a && *a == *b) {
		++a;
		++b;
	}
	return *a == *b;
}

// The list is in rising order of numbers (so no number twice) and names no type twice.
constexpr bool list_is_sound() noexcept {
	for(size_t i = 0; i < std::size(listed_types); ++i) {
		// Zero is reserved for the invalid type, and the strict rise gives each entry its own slot
		// in the tables indexed by number.
		if(listed_types[i].number == 0 || (i > 0 && listed_types[i].number <= listed_types[i - 1].number))
			return false;
		for(size_t j = 0; j < i; ++j)
			if(names_equal(listed_types[i].name, listed_types[j].name))
				return false;
	}
	return true;
}
static_assert(list_is_sound(), "command_list.hpp: numbers must rise strictly and names must differ");

constexpr std::array<char const*, 256> make_name_table() noexcept {
	std::array<char const*, 256> names = {};
	// Replaces the null pointers of the empty array, so type_name returns a string for every
	// uint8_t.
	for(auto& n : names)
		n = "";
	names[0] = "invalid";
	for(auto const& t : listed_types)
		names[t.number] = t.name;
	return names;
}
constexpr auto type_names = make_name_table();

// by_type and in_order point into this object's own rows, so a copy would still point at the
// original's. A null in by_type makes a number no command, even where its row is filled.
struct gathered_table {
	std::array<command_row, 256> rows = {};
	std::array<command_row const*, 256> by_type = {};
	std::array<command_row const*, 256> in_order = {};
	size_t count = 0;

	gathered_table() {
		for(auto const& t : listed_types) {
			auto& row = rows[t.number];
			row.type = command_type(t.number);
			row.wire_size = t.wire_size;
			row.kind = t.kind;
			row.fields = t.fields;
			row.validate = t.validate;
			row.execute = t.execute;
			// A type whose rows its topic builds above this library is no command until they are installed.
			if(!t.from_topic)
				by_type[t.number] = &row;
		}
		order();
	}

	// Walking by_type from 0 up leaves in_order sorted by number. Slots past count are not
	// cleared; all_rows cuts them off.
	void order() {
		count = 0;
		for(auto const* row : by_type)
			if(row)
				in_order[count++] = row;
	}

	void install(std::span<command_row const> topic_rows) {
		size_t from_topic = 0;
		for(auto const& t : listed_types)
			from_topic += t.from_topic ? 1 : 0;
		ENGINE_ASSERT(topic_rows.size() == from_topic, "every command the list leaves to its topic has a topic row");
		for(auto const& from : topic_rows) {
			auto const t = uint8_t(from.type);
			// listed_of falls back to the first entry for an unlisted number, so only the
			// comparison with t shows that the number was found.
			ENGINE_ASSERT(listed_of(t).number == t && listed_of(t).from_topic, "a topic row is one the list leaves to its topic");
			ENGINE_ASSERT(from.wire_size == rows[t].wire_size && from.kind == rows[t].kind,
				"a topic row agrees with the command list");
			// The span is copied as a view, so the topic's field array must outlive the table.
			rows[t].fields = from.fields;
			rows[t].validate = from.validate;
			rows[t].execute = from.execute;
			by_type[t] = &rows[t];
		}
		order();
	}

	static listed_type const& listed_of(uint8_t t) {
		for(auto const& l : listed_types)
			if(l.number == t)
				return l;
		return listed_types[0];
	}
};

gathered_table& table() {
	static gathered_table t;
	return t;
}

} // namespace

command_row const* find_row(uint8_t type) noexcept {
	return table().by_type[type];
}

// The span views the table itself, so one taken before install_rows keeps its old length while the
// slots under it are rewritten.
std::span<command_row const* const> all_rows() noexcept {
	auto const& t = table();
	return { t.in_order.data(), t.count };
}

// A topic type gets the fallback of 76 until its row is installed, whatever size the list gives
// it.
uint32_t wire_size(uint8_t type) noexcept {
	auto const* row = find_row(type);
	if(row)
		return row->wire_size;
	// Numbers with no command send the whole record; the invalid type its header and one byte.
	return type == uint8_t(command_type::invalid) ? 5u : 76u;
}

command_kind kind_of(uint8_t type) noexcept {
	auto const* row = find_row(type);
	return row ? row->kind : command_kind::never_valid;
}

// Reads the compile-time names, not the rows, so a topic type has its name even before
// install_rows.
char const* type_name(uint8_t type) noexcept {
	return type_names[type];
}

void install_rows(std::span<command_row const> rows) noexcept {
	table().install(rows);
}

} // namespace command
