// The interpreter of the condition keyword table.
#include "script/trigger_keywords.hpp"

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/trigger_codes.hpp"
#include "script/trigger_compiler.hpp"
#include "script/trigger_keyword_rows.hpp"

namespace trigger::keywords {

namespace {

// Every code of every row is a leaf code whose payload size is what the row writes.
constexpr int payload_size(payload p) {
	// The size counts the words after the code word and has to match what emit pushes: floats and
	// 32-bit integers take two 16-bit words, an id or a count takes one. A new two-word payload
	// must be listed here, or the default gives it 1.
	switch(p) {
	case payload::none:
		return 0;
	case payload::float_value:
	case payload::float_div_100:
	case payload::float_times_badboy_limit:
	case payload::float_times_100:
	case payload::float_of_text:
	case payload::text_key_int32:
	case payload::unit_name_int32:
		return 2;
	default:
		return 1;
	}
}
// What the first payload word of a form holds, in the terms of the code table's payload kinds.
constexpr payload_kind first_word_kind(form const& f) {
	using k = payload_kind;
	switch(f.pay) {
	case payload::none:
		return k::none;
	case payload::float_value:
	case payload::float_div_100:
	case payload::float_times_badboy_limit:
	case payload::float_times_100:
	case payload::float_of_text:
		return k::float_low;
	case payload::hundredths:
		return k::hundredths;
	case payload::low_16:
	case payload::uint_of_text:
		return k::count;
	case payload::canal_index:
		return k::canal_index;
	case payload::text_key_int32:
		return k::text_key_int32_low;
	case payload::unit_name_int32:
		return k::unit_name_int32_low;
	case payload::provincial_flag:
		return k::provincial_flag_id;
	case payload::global_flag:
		return k::global_flag_id;
	case payload::national_flag:
		return k::national_flag_id;
	case payload::province_number:
		return k::province_id;
	case payload::selector_modifier:
	case payload::immigrator_modifier:
		return k::modifier_id;
	// payload::id does not say what the id names; the form's map does. Terrains count as modifiers
	// because resolve_name returns the terrain's modifier.
	case payload::id:
		switch(f.map) {
		case names::tags:
			return k::national_identity_id;
		case names::factory_types:
			return k::factory_type_id;
		case names::ideologies:
			return k::ideology_id;
		case names::religions:
			return k::religion_id;
		case names::cultures:
			return k::culture_id;
		case names::modifiers:
		case names::terrains:
			return k::modifier_id;
		case names::commodities:
			return k::commodity_id;
		case names::cb_types:
			return k::cb_type_id;
		case names::issue_options:
			return k::issue_option_id;
		case names::culture_groups:
			return k::culture_group_id;
		case names::reform_options:
			return k::reform_option_id;
		case names::technologies:
			return k::technology_id;
		case names::inventions:
			return k::invention_id;
		case names::crimes:
			return k::crime_id;
		case names::rebel_types:
			return k::rebel_type_id;
		case names::governments:
			return k::government_type_id;
		case names::pop_types:
			return k::pop_type_id;
		case names::state_definitions:
			return k::state_definition_id;
		case names::regions:
			return k::region_id;
		case names::issues:
			return k::issue_id;
		case names::reforms:
			return k::reform_id;
		case names::none:
			return k::unknown;
		}
	}
	return k::unknown;
}

constexpr bool rows_agree_with_codes() {
	for(auto const& r : keyword_rows) {
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			for(auto k : {f.codes.empty, f.codes.province, f.codes.state, f.codes.pop, f.codes.nation, f.codes.rebel}) {
				// A negative code marks a slot kind for which the form has no test, so there is
				// nothing to check.
				if(k < 0)
					continue;
				// The range test must come first, because the code is used as an index into
				// data_sizes straight after it.
				if(k >= int(leaf_code_count) || data_sizes[size_t(k)] != payload_size(f.pay))
					return false;
				// Only the first payload word is compared; for a two-word payload that is the low
				// half, and the size test above covers the rest.
				if(payload_kinds[size_t(k)][0] != first_word_kind(f))
					return false;
			}
		}
	}
	return true;
}
static_assert(rows_agree_with_codes(), "a keyword row writes a payload that its code's size or payload kind does not allow");

constexpr bool no_duplicate_rows() {
	for(size_t i = 0; i < keyword_row_count; ++i)
		for(size_t j = i + 1; j < keyword_row_count; ++j)
			if(keyword_rows[i].key == keyword_rows[j].key)
				return false;
	return true;
}
static_assert(no_duplicate_rows());

slot_contents slot_of(pick p, parsers::trigger_building_context const& c) noexcept {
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
bool has_kind(uint8_t kinds, slot_contents k) noexcept {
	// Slot values 0 to 5 are accepted. The range is tested before kind_bit is applied, so a value
	// outside it simply counts as not allowed.
	return int32_t(k) >= 0 && int32_t(k) < 6 && (kinds & kind_bit(k)) != 0;
}

template<typename M>
std::optional<uint16_t> find_id(M const& map, std::string_view name) {
	auto const* v = map.find(name);
	if(!v)
		return std::nullopt;
	// Some maps store a record with an id member and others the bare id; the requires test picks
	// the access for each map at compile time. The result is cut to the 16 bits of a payload word.
	if constexpr(requires { v->id; })
		return uint16_t(v->id.value);
	else
		return uint16_t(v->value);
}

} // namespace

std::optional<uint16_t> resolve_name(names map, std::string_view text, parsers::scenario_building_context const& outer) {
	switch(map) {
	case names::none:
		return std::nullopt;
	case names::tags: {
		// Three characters are read from the text below, so a shorter one must be turned away
		// first.
		if(text.size() != 3)
			return std::nullopt;
		auto const* v = outer.map_of_national_tags.find(nations::tag_to_identifying_int(text[0], text[1], text[2]));
		return v ? std::optional<uint16_t>(v->value) : std::nullopt;
	}
	case names::factory_types:
		return find_id(outer.map_of_factory_names, text);
	case names::ideologies:
		return find_id(outer.map_of_ideologies, text);
	case names::religions:
		return find_id(outer.map_of_religion_names, text);
	case names::cultures:
		return find_id(outer.map_of_culture_names, text);
	case names::modifiers:
		return find_id(outer.map_of_modifiers, text);
	case names::commodities:
		return find_id(outer.map_of_commodity_names, text);
	case names::cb_types:
		return find_id(outer.map_of_cb_types, text);
	case names::issue_options:
		return find_id(outer.map_of_ioptions, text);
	case names::culture_groups:
		return find_id(outer.map_of_culture_group_names, text);
	case names::reform_options:
		return find_id(outer.map_of_roptions, text);
	case names::technologies:
		return find_id(outer.map_of_technologies, text);
	case names::inventions:
		return find_id(outer.map_of_inventions, text);
	case names::crimes:
		return find_id(outer.map_of_crimes, text);
	case names::rebel_types:
		return find_id(outer.map_of_rebeltypes, text);
	case names::governments:
		return find_id(outer.map_of_governments, text);
	case names::terrains: {
		auto const* v = outer.map_of_terrain_types.find(text);
		return v ? std::optional<uint16_t>(v->modifier.value) : std::nullopt;
	}
	case names::pop_types:
		return find_id(outer.map_of_poptypes, text);
	case names::state_definitions:
		return find_id(outer.map_of_state_names, text);
	case names::regions:
		return find_id(outer.map_of_region_names, text);
	case names::issues:
		return find_id(outer.map_of_issue_names, text);
	case names::reforms:
		return find_id(outer.map_of_reform_names, text);
	}
	return std::nullopt;
}

namespace {

// Whether the text is one of the "|"-separated words, any case.
bool is_one_of(std::string_view text, std::string_view words) noexcept {
	// With the words "yes|no" and the text "no", the first pass compares "yes", fails and removes
	// four characters. The second finds no bar, so substr takes the whole rest, "no", and matches.
	while(true) {
		auto const bar = words.find('|');
		if(parsers::equals_lower_ci(text, words.substr(0, bar)))
			return true;
		if(bar == std::string_view::npos)
			return false;
		words.remove_prefix(bar + 1);
	}
}

// Whether the value has the form's shape (before any lookup); yes is what a yes/no form reads.
bool shape_matches(form const& f, std::string_view t) noexcept {
	switch(f.m) {
	case match::any:
	case match::name:
	case match::reject:
		return true;
	case match::this_word:
		return parsers::is_fixed_token_ci(t, "this");
	case match::from_word:
		return parsers::is_fixed_token_ci(t, "from");
	case match::this_union_word:
		return parsers::is_fixed_token_ci(t, "this_union");
	case match::yes_or_no_word:
		return parsers::is_fixed_token_ci(t, "yes") || parsers::is_fixed_token_ci(t, "no");
	case match::project_bramo_word:
		return parsers::is_fixed_token_ci(t, "project_bramo");
	case match::word:
		return is_one_of(t, f.word);
	case match::integer_text:
		return parsers::is_integer(t.data(), t.data() + t.size());
	// A three-character text may be a tag, so it counts as a number only if it is an integer:
	// "100" passes and "ENG" does not. Texts of other lengths pass unchecked and are parsed later.
	case match::number_text:
		return t.size() != 3 || parsers::is_integer(t.data(), t.data() + t.size());
	case match::tag:
		return t.size() == 3;
	}
	return false;
}

uint16_t comparison(compare c, parsers::association_type a, bool yes) noexcept {
	using parsers::association_type;
	switch(c) {
	case compare::numeric:
		return parsers::association_to_trigger_code(a);
	case compare::boolean:
		return parsers::association_to_bool_code(a);
	// Here the value counts as well as the association, since a test for no must come out
	// differently from a test for yes.
	case compare::yes_no:
		return parsers::yes_no_comparison(a, yes);
	case compare::immigration:
		switch(a) {
		case association_type::eq:
			return association_eq;
		case association_type::lt:
			return association_lt;
		case association_type::gt:
			return association_gt;
		case association_type::ge:
			return association_ge;
		case association_type::ne:
			return association_ne;
		// Whatever is not listed above ends here, less-or-equal included.
		default:
			return association_le;
		}
	}
	return association_ge;
}

void write_placeholder(parsers::trigger_building_context& c) {
	c.compiled_trigger.push_back(never_true_placeholder);
}

// What a form writes and reports for a value that names nothing (or that it rejects).
void miss(form const& f, std::string_view value, parsers::error_handler& err, int32_t line, parsers::trigger_building_context& c) {
	// The trigger gets the placeholder, a zero word or nothing at all, depending on the form; the
	// report below is made in each case.
	if(f.miss == on_miss::placeholder)
		write_placeholder(c);
	else if(f.miss == on_miss::always_true_word)
		c.compiled_trigger.push_back(0);
	switch(f.miss_shape) {
	case shape::quoted:
		parsers::report_invalid_value(err, f.invalid_text, value, line);
		break;
	case shape::plain:
		parsers::report_plain(err, f.invalid_text, line);
		break;
	case shape::unquoted:
		err.error(parsers::make_report(f.invalid_text, parsers::report::name, " (", parsers::report::file, ", line ",
					  parsers::report::line, ")\n"),
			value, line);
		break;
	}
}

void scope_error(row const& r, std::string_view text, slot_contents kind, bool tight, parsers::error_handler& err, int32_t line,
	parsers::trigger_building_context& c) {
	// The placeholder is a setting of the row, not of the form that failed. Without it the
	// compiled trigger is left as it was, and only the report shows that the test was dropped.
	if(r.placeholder_on_scope_error)
		write_placeholder(c);
	parsers::report_wrong_scope(err, text, kind, line, tight);
}

// The payload words; false (nothing written, reported) when the value cannot be stored.
bool emit(form const& f, int16_t code, parsers::association_type a, keyword_value const& v, bool yes, uint16_t id,
	parsers::error_handler& err, int32_t line, parsers::trigger_building_context& c) {
	auto& s = c.outer.state;
	// The range is checked before anything is pushed, so a refused index leaves no half-written
	// node behind. Canals count from 1: with three canals, 1 to 3 are accepted and 0 and 4 are
	// refused.
	if(f.pay == payload::canal_index) {
		auto const canals = int64_t(s.province_definitions.canals.size());
		if(v.integer < 1 || v.integer > canals) {
			err.error(parsers::make_report("canal index ", std::string_view(std::to_string(v.integer)), " out of range (",
						  parsers::report::file, ", line ", parsers::report::line, ")\n"),
				"", line);
			return false;
		}
	}
	// The code and the comparison share one word, so the code must stay clear of the comparison
	// bits.
	uint16_t word = uint16_t(code) | comparison(f.cmp, a, yes);
	// Codes without payload carry the no_payload bit. It is taken from the code table and not from
	// f.pay; the static check keeps the two in agreement.
	if(data_sizes[size_t(code)] == 0)
		word |= no_payload;
	auto& w = c.compiled_trigger;
	w.push_back(word);
	switch(f.pay) {
	case payload::none:
		break;
	case payload::float_value:
		parsers::add_float_to_payload(w, v.number);
		break;
	case payload::float_div_100:
		parsers::add_float_to_payload(w, v.number / 100.0f);
		break;
	case payload::float_times_badboy_limit:
		// The limit is multiplied in at compile time, so the defines must be loaded before
		// conditions are compiled. With a limit of 25, a script value of 0.5 is stored as 12.5.
		parsers::add_float_to_payload(w, v.number * s.defines.badboy_limit);
		break;
	case payload::float_times_100:
		parsers::add_float_to_payload(w, v.number * 100.0f);
		break;
	case payload::float_of_text:
		parsers::add_float_to_payload(w, parsers::parse_float(v.text, line, err));
		break;
	case payload::hundredths:
		// The fraction is stored in whole hundredths and truncated: 0.5 becomes 50 and 0.256
		// becomes 25.
		w.push_back(uint16_t(parsers::truncate_to_int32(v.number * 100.0f)));
		break;
	case payload::low_16:
	case payload::canal_index:
		w.push_back(uint16_t(v.integer));
		break;
	case payload::uint_of_text:
		w.push_back(uint16_t(parsers::parse_uint(v.text, line, err)));
		break;
	case payload::id:
		w.push_back(id);
		break;
	case payload::text_key_int32:
		// Key values count from 1 with 0 for none, so the payload holds a zero-based index and -1
		// stands for no key. Unit names below are stored the same way.
		parsers::add_int32_to_payload(w, int32_t(s.add_key_win1252(v.text).value) - 1);
		break;
	case payload::unit_name_int32:
		parsers::add_int32_to_payload(w, int32_t(s.add_unit_name(v.text).value) - 1);
		break;
	case payload::provincial_flag:
		w.push_back(c.outer.get_provincial_flag(std::string(v.text), err, line));
		break;
	case payload::global_flag:
		w.push_back(c.outer.get_global_flag(std::string(v.text), err, line));
		break;
	case payload::national_flag:
		w.push_back(c.outer.get_national_flag(std::string(v.text), err, line));
		break;
	case payload::province_number: {
		// The code word stays; a number outside the table completes the node with 0.
		int32_t const n = f.m == match::integer_text ? parsers::parse_int(v.text, line, err) : v.integer;
		auto const& table = c.outer.original_id_to_prov_id_map;
		if(n >= 0 && size_t(n) < table.size()) {
			w.push_back(table[size_t(n)].value);
		} else {
			w.push_back(0);
			parsers::report_plain(err, f.invalid_text, line);
		}
		break;
	}
	case payload::selector_modifier:
		// The modifier is fixed by the economy definitions; the value written in the script does
		// not enter the payload.
		w.push_back(s.economy_definitions.selector_modifier.value);
		break;
	case payload::immigrator_modifier:
		w.push_back(s.economy_definitions.immigrator_modifier.value);
		break;
	}
	return true;
}

// Forms that agree here ask the same question of the value and differ only in slots and codes.
// compile_keyword relies on this to share one lookup among them.
bool same_test(form const& a, form const& b) noexcept {
	return a.m == b.m && a.map == b.map && a.word == b.word;
}

} // namespace

// The primary slot is checked against the row first. Then the forms are tried in order, and the
// first whose shape takes the value normally settles the outcome: one node, or one report. If no
// shape fits, the loop ends with nothing written or reported, so a row that must report bad values
// needs a last form that accepts everything.
void compile_keyword(row const& r, parsers::association_type a, keyword_value const& v, parsers::error_handler& err,
	int32_t line, parsers::trigger_building_context& context) {
	if(!has_kind(r.main_first, context.main_slot)) {
		scope_error(r, r.scope_text, context.main_slot, r.tight, err, line, context);
		return;
	}
	for(size_t i = 0; i < r.form_count; ++i) {
		form const& f = r.forms[i];
		// A form with pass_other_mains steps aside before the value is tested, leaving the value
		// to a later form. Without it, a primary slot that does not fit ends in a scope error
		// further down.
		if(f.pass_other_mains && !has_kind(f.main_kinds, context.main_slot))
			continue;
		if(!shape_matches(f, v.text))
			continue;
		if(f.m == match::reject) {
			miss(f, v.text, err, line, context);
			return;
		}
		uint16_t id = 0;
		if(f.map != names::none) {
			auto const found = resolve_name(f.map, v.text, context.outer);
			if(!found) {
				// In is_accepted_culture the value yes is first looked up as a culture; when that
				// fails, the loop moves on to the yes/no form.
				if(f.miss_tries_next)
					continue;
				miss(f, v.text, err, line, context);
				return;
			}
			id = *found;
		}
		// Where the form itself matched a word, the answer comes from that word: project_bramo
		// always counts as yes. Other forms take the answer already read into v.yes.
		bool const yes = f.m == match::yes_or_no_word ? parsers::is_fixed_token_ci(v.text, "yes")
			: f.m == match::project_bramo_word        ? true
																			: v.yes;
		// The group: this form and the ones after it with the same value test.
		size_t end = i + 1;
		// In is_primary_culture the four forms for the word this make one group, so i is 0 and end
		// becomes 4. A pop as primary passes over the first three by their main_kinds and uses the
		// fourth.
		while(end < r.form_count && same_test(r.forms[end], f))
			++end;
		form const* main_fit = nullptr;
		for(size_t k = i; k < end; ++k) {
			form const& g = r.forms[k];
			if(!has_kind(g.main_kinds, context.main_slot))
				continue;
			// The first form that accepts the primary slot is remembered, because its texts are
			// the ones to report if the this or from slot then fails.
			if(!main_fit)
				main_fit = &g;
			if(!has_kind(g.this_kinds, context.this_slot) || !has_kind(g.from_kinds, context.from_slot))
				continue;
			int16_t const code = g.codes.of(slot_of(g.by, context));
			if(code < 0)
				continue;
			(void)emit(g, code, a, v, yes, id, err, line, context);
			// The search ends here even if emit refused the value, since emit has already reported
			// it.
			return;
		}
		// The fault lies in the picked slot here, so the report names that slot's kind. For
		// primary_culture = this with a nation as primary and an empty this slot, it names the
		// empty slot and not the nation.
		if(main_fit && !main_fit->pick_fail_text.empty()) {
			scope_error(r, main_fit->pick_fail_text, slot_of(main_fit->by, context), main_fit->pick_fail_tight, err, line, context);
			return;
		}
		if(f.scope_text.empty())
			scope_error(r, r.scope_text, context.main_slot, r.tight, err, line, context);
		else
			scope_error(r, f.scope_text, context.main_slot, false, err, line, context);
		return;
	}
}

} // namespace trigger::keywords
