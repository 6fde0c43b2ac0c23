// The interpreter of the effect keyword table.
#include "script/effect_keyword_table.hpp"

#include <bit>
#include <string>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/effect_codes.hpp"
#include "script/effect_compiler.hpp"
#include "script/effect_keyword_rows.hpp"
#include "script/trigger_compiler.hpp"

namespace effect::keywords {

namespace {

// The number of 16-bit words one payload step writes. Floats and 32-bit integers take a low and a
// high word; the default covers the one-word steps, so a new two-word step needs its own case
// here.
constexpr int payload_words(pay p) {
	switch(p) {
	case pay::none:
		return 0;
	case pay::value_float:
	case pay::value_float_not_negative:
	case pay::float_zero:
	case pay::float_one:
	case pay::float_minus_one:
	case pay::text_key_int32:
	case pay::unit_name_int32:
		return 2;
	default:
		return 1;
	}
}
// Every code of every form is a plain code whose payload size is what the form writes.
constexpr bool rows_agree_with_codes() {
	// A form's words are summed over its payload steps. An id followed by a float gives 1 + 2 = 3,
	// which fits code 277 (commodity id, float_low, float_high) and would fail for code 158, whose
	// size is 1.
	for(auto const& r : keyword_rows) {
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			int words = 0;
			for(auto p : f.payload)
				words += payload_words(p);
			for(auto k : {f.codes.empty, f.codes.province, f.codes.state, f.codes.pop, f.codes.nation, f.codes.rebel}) {
				// A negative code means the form has none for that slot kind.
				if(k < 0)
					continue;
				// The range tests stand before the table read, so neither a scope code nor any
				// other number past 443 can index data_sizes. Code 0 is refused because it is no
				// effect.
				if(k == 0 || k >= int(plain_code_count) || data_sizes[size_t(k)] != words)
					return false;
			}
		}
	}
	return true;
}
static_assert(rows_agree_with_codes(), "a keyword row writes a payload that its code's size does not allow");

// The kind of the id a form writes, in the terms of the code table's payload kinds.
constexpr payload_kind id_kind(form const& f) {
	using k = payload_kind;
	// The value test is looked at before the name map: for these three it settles the kind by
	// itself, whatever map the form names.
	switch(f.m) {
	case match::tag:
		return k::national_identity_id;
	case match::province_number:
		return k::province_id;
	case match::canal_index:
		return k::canal_index;
	default:
		break;
	}
	// Terrains and modifiers share one kind because both are stored as modifier ids.
	switch(f.map) {
	case names::tags:
		return k::national_identity_id;
	case names::commodities:
		return k::commodity_id;
	case names::terrains:
	case names::modifiers:
		return k::modifier_id;
	case names::cultures:
		return k::culture_id;
	case names::ideologies:
		return k::ideology_id;
	case names::technologies:
		return k::technology_id;
	case names::inventions:
		return k::invention_id;
	case names::issue_options:
		return k::issue_option_id;
	case names::reform_options:
		return k::reform_option_id;
	case names::governments:
		return k::government_type_id;
	case names::crimes:
		return k::crime_id;
	case names::religions:
		return k::religion_id;
	case names::pop_types:
		return k::pop_type_id;
	case names::factory_types:
		return k::factory_type_id;
	case names::cb_types:
		return k::cb_type_id;
	case names::rebel_types:
		return k::rebel_type_id;
	case names::unit_types:
		return k::unit_type_id;
	case names::leader_traits:
		return k::leader_trait_id;
	// A form that writes an id but names no map ends as unknown. No layout lists that kind, so
	// rows_agree_with_kinds then stops the build.
	case names::none:
		break;
	}
	return k::unknown;
}
// The words a form writes, kind by kind.
constexpr std::array<payload_kind, max_payload_words> form_kinds(form const& f) {
	using k = payload_kind;
	// Starts as all none, so the tail past the last written word equals the tail of a layout and
	// whole arrays can be compared, length included.
	std::array<payload_kind, max_payload_words> r{};
	size_t i = 0;
	// Appends one kind, or the two halves of a wide value. The index has no test of its own:
	// during constant evaluation a write past max_payload_words does not compile.
	auto const put = [&](payload_kind a, payload_kind b = k::none) {
		r[i++] = a;
		if(b != k::none)
			r[i++] = b;
	};
	for(auto p : f.payload) {
		switch(p) {
		case pay::none:
			break;
		case pay::value_int:
			// The same integer step stands for two kinds, told apart by the form's value test.
			put(f.m == match::canal_index ? k::canal_index : k::count);
			break;
		case pay::value_float:
		case pay::value_float_not_negative:
		case pay::float_zero:
		case pay::float_one:
		case pay::float_minus_one:
			put(k::float_low, k::float_high);
			break;
		case pay::id:
			put(id_kind(f));
			break;
		case pay::national_flag:
			put(k::national_flag_id);
			break;
		case pay::provincial_flag:
			put(k::provincial_flag_id);
			break;
		case pay::global_flag:
			put(k::global_flag_id);
			break;
		case pay::national_variable:
			put(k::national_variable_id);
			break;
		case pay::text_key_int32:
			put(k::text_key_int32_low, k::int32_high);
			break;
		case pay::unit_name_int32:
			put(k::unit_name_int32_low, k::int32_high);
			break;
		case pay::selector_modifier:
		case pay::immigrator_modifier:
			put(k::modifier_id);
			break;
		}
	}
	return r;
}
// Every code of every form holds, word by word, what the form writes.
constexpr bool rows_agree_with_kinds() {
	// The size check alone would let a culture id pass where a religion id belongs, as both are
	// one word. This one compares the kinds and their order.
	for(auto const& r : keyword_rows) {
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			auto const written = form_kinds(f);
			for(auto c : {f.codes.empty, f.codes.province, f.codes.state, f.codes.pop, f.codes.nation, f.codes.rebel})
				if(c > 0 && c < int(plain_code_count) && payload_kinds[size_t(c)] != written)
					return false;
		}
	}
	return true;
}
static_assert(rows_agree_with_kinds(), "a keyword row writes a payload whose kinds its code's layout does not list");

constexpr bool no_duplicate_rows() {
	for(size_t i = 0; i < keyword_row_count; ++i)
		for(size_t j = i + 1; j < keyword_row_count; ++j)
			if(keyword_rows[i].key == keyword_rows[j].key)
				return false;
	return true;
}
static_assert(no_duplicate_rows(), "two rows for one keyword");

// The range test comes first, so a slot value outside the six kinds answers false before kind_bit
// is asked for its bit.
bool has_kind(uint8_t kinds, slot_contents k) noexcept {
	return int32_t(k) >= 0 && int32_t(k) < 6 && (kinds & kind_bit(k)) != 0;
}

// The slot a form's code is picked by can differ from the main slot: a form may be admitted by the
// main slot's kind and still take its code from the THIS or FROM slot.
slot_contents slot_of(pick p, parsers::effect_building_context const& c) noexcept {
	switch(p) {
	case pick::main_slot:
		return c.main_slot;
	case pick::this_slot:
		return c.this_slot;
	case pick::from_slot:
		return c.from_slot;
	}
	return c.main_slot;
}

template<typename M>
std::optional<uint16_t> find_id(M const& map, std::string_view name) {
	// The maps hold different value types, so the member to read is chosen at compile time: id
	// first, then modifier, then the value itself as an id. Nothing comes back when the name is
	// not in the map, which differs from a name found with id 0.
	auto const* v = map.find(name);
	if(!v)
		return std::nullopt;
	if constexpr(requires { v->id; })
		return uint16_t(v->id.value);
	else if constexpr(requires { v->modifier; })
		return uint16_t(v->modifier.value);
	else
		return uint16_t(v->value);
}

bool is_integer_text(std::string_view t) noexcept {
	return parsers::is_integer(t.data(), t.data() + t.size());
}

// Whether the value passes the form's test (before any lookup).
bool value_matches(form const& f, keyword_value const& v) noexcept {
	auto const& t = v.text;
	// Passing here does not yet mean the form is used: name and tag pass any text and are decided
	// by the lookup in compile_keyword, and reject passes so that it can report.
	switch(f.m) {
	case match::any:
	case match::name:
	case match::tag:
	case match::reject:
		return true;
	case match::yes:
		return v.yes;
	case match::no:
		return !v.yes;
	// NaN fails this comparison, as does every negative number.
	case match::not_negative:
		return v.number >= 0.0f;
	case match::equals:
		return v.integer == f.equals;
	case match::this_word:
		return parsers::is_this_token(t);
	case match::from_word:
		return parsers::is_from_token(t);
	case match::reb_word:
		return parsers::is_reb_token(t);
	case match::union_word:
		return parsers::is_fixed_token_ci(t, "union");
	case match::this_union_word:
		return parsers::is_fixed_token_ci(t, "this_union");
	case match::from_union_word:
		return parsers::is_fixed_token_ci(t, "from_union");
	case match::none_word:
		return parsers::is_fixed_token_ci(t, "none");
	case match::current_word:
		return parsers::is_fixed_token_ci(t, "current");
	// Text that is no integer fails here, so compile_keyword goes on to the next form instead of
	// reporting a parse error.
	case match::province_number:
	case match::canal_index:
		return v.has_integer || is_integer_text(t);
	}
	return false;
}

// The integer of a value read as an integer, or of its text.
int32_t integer_of(keyword_value const& v, parsers::error_handler& err, int32_t line) {
	return v.has_integer ? v.integer : parsers::parse_int(v.text, line, err);
}

void report(message const& m, keyword_value const& v, int32_t number, parsers::error_handler& err, int32_t line) {
	using parsers::report::file;
	// The digits are kept in a named local because shown may point into them until the report is
	// built. When the message shows neither text nor a number, shown is empty.
	std::string const decimal = m.part == shows::decimal ? std::to_string(number) : std::string();
	std::string_view const shown = m.part == shows::text ? v.text : std::string_view(decimal);
	err.error(parsers::make_report(m.literal, shown, m.suffix, file, ", line ", parsers::report::line, ")\n"), "", line);
}

void emit(form const& f, int16_t code, keyword_value const& v, uint16_t id, parsers::error_handler& err, int32_t line,
	parsers::effect_building_context& c) {
	// Appends one node: the code word, then the payload in the form's order. The caller has
	// already chosen a code that is not negative, and the compile-time checks above tie the number
	// and kinds of words to that code.
	auto& w = c.compiled_effect;
	auto& outer = c.outer;
	auto& s = outer.state;
	uint16_t word = uint16_t(code);
	// A code without payload carries the no_payload flag unless the form is bare: code 4 becomes
	// 0x4004. node_length masks the flag off, so the node counts as one word either way.
	if(data_sizes[size_t(code)] == 0 && !f.bare)
		word |= no_payload;
	w.push_back(word);
	for(auto p : f.payload) {
		switch(p) {
		case pay::none:
			break;
		// Keeps the low 16 bits: 70000 is stored as 4464 and -1 as 65535.
		case pay::value_int:
			w.push_back(uint16_t(v.integer));
			break;
		case pay::value_float:
			parsers::add_float_to_payload(w, v.number);
			break;
		// Negative numbers become 0, and so does NaN, since it is not greater than 0.
		case pay::value_float_not_negative:
			parsers::add_float_to_payload(w, v.number > 0.0f ? v.number : 0.0f);
			break;
		// This is 0 when the form made no lookup, or when its lookup failed and the node is kept.
		case pay::id:
			w.push_back(id);
			break;
		case pay::national_flag:
			w.push_back(outer.get_national_flag(std::string(v.text), err, line));
			break;
		case pay::provincial_flag:
			w.push_back(outer.get_provincial_flag(std::string(v.text), err, line));
			break;
		case pay::global_flag:
			w.push_back(outer.get_global_flag(std::string(v.text), err, line));
			break;
		case pay::national_variable:
			w.push_back(outer.get_national_variable(std::string(v.text), err, line));
			break;
		case pay::float_zero:
			parsers::add_float_to_payload(w, 0.0f);
			break;
		case pay::float_one:
			parsers::add_float_to_payload(w, 1.0f);
			break;
		case pay::float_minus_one:
			parsers::add_float_to_payload(w, -1.0f);
			break;
		// Stored less one, as the text_key_int32_low layout says: key value 1 is written as 0, and
		// value 0 would be written as -1, 0xFFFF in both words.
		case pay::text_key_int32:
			parsers::add_int32_to_payload(w, int32_t(s.add_key_win1252(v.text).value) - 1);
			break;
		case pay::unit_name_int32:
			parsers::add_int32_to_payload(w, int32_t(s.add_unit_name(v.text).value) - 1);
			break;
		// This step and the next take their id from the economy definitions; the keyword's own
		// value is not written.
		case pay::selector_modifier:
			w.push_back(s.economy_definitions.selector_modifier.value);
			break;
		case pay::immigrator_modifier:
			w.push_back(s.economy_definitions.immigrator_modifier.value);
			break;
		}
	}
}

} // namespace

std::optional<uint16_t> province_of_number(int32_t number, parsers::scenario_building_context const& outer) {
	// The sign is tested before the cast to size_t. A number inside the table counts as found
	// whatever value its entry holds.
	if(number < 0 || size_t(number) >= outer.original_id_to_prov_id_map.size())
		return std::nullopt;
	return outer.original_id_to_prov_id_map[size_t(number)].value;
}

std::optional<uint16_t> resolve_name(names map, std::string_view text, parsers::scenario_building_context const& outer) {
	switch(map) {
	case names::none:
		return std::nullopt;
	case names::tags: {
		// The length is tested before the three characters are read, so a shorter or longer text
		// is simply a miss.
		if(text.size() != 3)
			return std::nullopt;
		auto const* v = outer.map_of_national_tags.find(nations::tag_to_identifying_int(text[0], text[1], text[2]));
		return v ? std::optional<uint16_t>(v->value) : std::nullopt;
	}
	case names::commodities:
		return find_id(outer.map_of_commodity_names, text);
	case names::terrains:
		return find_id(outer.map_of_terrain_types, text);
	case names::modifiers:
		return find_id(outer.map_of_modifiers, text);
	case names::cultures:
		return find_id(outer.map_of_culture_names, text);
	case names::ideologies:
		return find_id(outer.map_of_ideologies, text);
	case names::technologies:
		return find_id(outer.map_of_technologies, text);
	case names::inventions:
		return find_id(outer.map_of_inventions, text);
	case names::issue_options:
		return find_id(outer.map_of_ioptions, text);
	case names::reform_options:
		return find_id(outer.map_of_roptions, text);
	case names::governments:
		return find_id(outer.map_of_governments, text);
	case names::crimes:
		return find_id(outer.map_of_crimes, text);
	case names::religions:
		return find_id(outer.map_of_religion_names, text);
	case names::pop_types:
		return find_id(outer.map_of_poptypes, text);
	case names::factory_types:
		return find_id(outer.map_of_factory_names, text);
	case names::cb_types:
		return find_id(outer.map_of_cb_types, text);
	case names::rebel_types:
		return find_id(outer.map_of_rebeltypes, text);
	case names::unit_types:
		return find_id(outer.map_of_unit_types, text);
	case names::leader_traits:
		return find_id(outer.map_of_leader_traits, text);
	}
	return std::nullopt;
}

void compile_keyword(row const& r, keyword_value const& v, parsers::error_handler& err, int32_t line,
	parsers::effect_building_context& context) {
	// A row with a procedure is handed over whole: the negative warning, scope test and forms
	// below are not applied to it.
	if(r.procedure) {
		r.procedure(v, err, line, context);
		return;
	}
	// A warning does not stop compilation; the negative value goes on to the forms, which may
	// clamp it.
	if(!r.negative_warning.empty() && v.number < 0.0f) {
		err.warning(parsers::make_report(r.negative_warning, parsers::report::file, ", line ", parsers::report::line, ")\n"), "",
			line);
	}
	// Tested before any form, so a keyword in the wrong scope is reported as that and not as an
	// unknown name.
	if(!has_kind(r.main_first, context.main_slot)) {
		parsers::report_effect_scope(err, r.scope_literal, context.main_slot, line);
		return;
	}
	// Forms are tried in row order and the first that accepts the value decides, so narrow tests
	// must stand before broad ones such as any. If no form accepts it, nothing is written or
	// reported here.
	for(size_t i = 0; i < r.form_count; ++i) {
		form const& f = r.forms[i];
		if(!value_matches(f, v))
			continue;
		if(f.m == match::reject) {
			report(f.miss, v, v.integer, err, line);
			return;
		}
		uint16_t id = 0;
		if(f.m == match::name || f.m == match::tag || f.m == match::province_number || f.m == match::canal_index) {
			int32_t const number = f.m == match::province_number || f.m == match::canal_index ? integer_of(v, err, line) : 0;
			std::optional<uint16_t> found;
			// Canal numbers are 1-based: with three canals, 1 to 3 are found and 0 and 4 are
			// misses. The number itself serves as the id.
			if(f.m == match::province_number)
				found = province_of_number(number, context.outer);
			else if(f.m == match::canal_index)
				found = number >= 1 && size_t(number) <= context.outer.state.province_definitions.canals.size()
					? std::optional<uint16_t>(uint16_t(number))
					: std::nullopt;
			else
				found = resolve_name(f.map, v.text, context.outer);
			if(!found) {
				// A miss has three outcomes: pass silently to the next form, report and stop, or
				// report and still write the node with id 0.
				if(f.miss_tries_next)
					continue;
				report(f.miss, v, number, err, line);
				if(!f.node_on_miss)
					return;
			} else {
				id = *found;
			}
		}
		// The group: this form and the ones after it with the same value test.
		size_t end = i + 1;
		// With the tests tag, tag, any, a start at the first form gives end = 2. Two equals forms
		// with different numbers stay apart. The name map is not compared: the group shares the id
		// found through the first form's map.
		while(end < r.form_count && r.forms[end].m == f.m && r.forms[end].equals == f.equals)
			++end;
		// Within the group the value is settled and scope decides: a form must admit the main
		// slot's kind and have a code for the slot it picks by. The first that does writes the
		// node.
		for(size_t k = i; k < end; ++k) {
			form const& g = r.forms[k];
			if(!has_kind(g.main_kinds, context.main_slot))
				continue;
			int16_t const code = g.codes.of(slot_of(g.by, context));
			if(code < 0)
				continue;
			emit(g, code, v, id, err, line, context);
			return;
		}
		// The value was accepted but no form of the group fits the scope. Later forms are not
		// tried, so a broader one cannot take over the value; the error names the slot chosen by
		// the group's first form.
		parsers::report_effect_scope(err, f.scope.literal.empty() ? r.scope_literal : f.scope.literal, slot_of(f.scope_names, context),
			line);
		return;
	}
}

} // namespace effect::keywords
