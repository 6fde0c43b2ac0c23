// The interpreter of the condition keyword table.
#include "script/trigger/keywords.hpp"

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/compiler.hpp"
#include "script/trigger/keyword_rows.hpp"

namespace trigger::keywords {

namespace {

// What the first payload word of a form holds, in the terms of the code table's payload kinds.
constexpr payload_kind first_word_kind(form const& f) {
	using k = payload_kind;
	switch(f.pay) {
	case payload::none:
		return k::none;
	case payload::float_value:
	case payload::float_not_negative:
	case payload::float_div_100:
	case payload::float_times_badboy_limit:
	case payload::float_times_100:
	case payload::float_of_text:
	case payload::float_zero:
	case payload::float_one:
	case payload::float_minus_one:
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
	case payload::national_variable:
		return k::national_variable_id;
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
		case names::unit_types:
		case names::leader_traits:
		case names::none:
			return k::none;
		}
	}
	return k::none;
}

// Every code of every row is a leaf code whose payload size is what the row writes.
constexpr bool rows_agree_with_codes() {
	for(auto const& r : keyword_rows) {
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			for(auto k : f.codes.all()) {
				if(k < 0)
					continue;
				if(k >= int(leaf_code_count) || data_sizes[size_t(k)] != keyword_forms::payload_words(f.pay))
					return false;
				if(written_as(payload_kinds[size_t(k)][0]) != first_word_kind(f))
					return false;
			}
		}
	}
	return true;
}
static_assert(rows_agree_with_codes(), "a keyword row writes a payload that its code's size or payload kind does not allow");

static_assert(keyword_forms::keys_unique(keyword_rows));

using keyword_forms::has_kind;
using keyword_forms::slot_of;
using keyword_forms::message;
using keyword_forms::shows;

// Whether the text is one of the "|"-separated words, any case.
bool is_one_of(std::string_view text, std::string_view words) noexcept {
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
		default:
			return association_le;
		}
	}
	return association_ge;
}

void write_placeholder(parsers::trigger_building_context& c) {
	c.compiled_trigger.push_back(never_true_placeholder);
}

// The message of a form's value that names nothing (or that it rejects).
message miss_message(form const& f) noexcept {
	switch(f.miss_shape) {
	case shape::quoted:
		return {f.invalid_text, shows::quoted_text};
	case shape::plain:
		return {f.invalid_text, shows::nothing, ""};
	case shape::unquoted:
		return {f.invalid_text, shows::text};
	}
	return {f.invalid_text};
}

// What a form writes and reports for a value that names nothing (or that it rejects).
void miss(form const& f, std::string_view value, parsers::error_handler& err, int32_t line, parsers::trigger_building_context& c) {
	if(f.miss == on_miss::placeholder)
		write_placeholder(c);
	else if(f.miss == on_miss::always_true_word)
		c.compiled_trigger.push_back(0);
	keyword_forms::report(miss_message(f), value, 0, err, line);
}

void scope_error(row const& r, std::string_view text, slot_contents kind, bool tight, parsers::error_handler& err, int32_t line,
	parsers::trigger_building_context& c) {
	if(r.placeholder_on_scope_error)
		write_placeholder(c);
	parsers::report_wrong_scope(err, text, kind, line, tight);
}

// The code word and payload; false (nothing written, reported) when the value cannot be stored.
bool emit(form const& f, int16_t code, parsers::association_type a, keyword_value const& v, bool yes, uint16_t id,
	parsers::error_handler& err, int32_t line, parsers::trigger_building_context& c) {
	if(f.pay == payload::canal_index) {
		auto const canals = int64_t(c.outer.state.province_definitions.canals.size());
		if(v.integer < 1 || v.integer > canals) {
			keyword_forms::report({"canal index ", shows::decimal, " out of range ("}, v.text, v.integer, err, line);
			return false;
		}
	}
	uint16_t word = uint16_t(code) | comparison(f.cmp, a, yes);
	if(data_sizes[size_t(code)] == 0)
		word |= no_payload;
	c.compiled_trigger.push_back(word);
	keyword_forms::payload_source source{v.text, v.number, v.integer, id};
	// A province number may be written as text; one outside the table completes the node with 0.
	if(f.pay == payload::province_number && f.m == match::integer_text)
		source.integer = parsers::parse_int(v.text, line, err);
	if(!keyword_forms::append_payload(f.pay, source, c.compiled_trigger, c.outer, err, line))
		parsers::report_plain(err, f.invalid_text, line);
	return true;
}

bool same_test(form const& a, form const& b) noexcept {
	return a.m == b.m && a.map == b.map && a.word == b.word;
}

} // namespace

void compile_keyword(row const& r, parsers::association_type a, keyword_value const& v, parsers::error_handler& err,
	int32_t line, parsers::trigger_building_context& context) {
	if(!has_kind(r.main_first, context.main_slot)) {
		scope_error(r, r.scope_text, context.main_slot, r.tight, err, line, context);
		return;
	}
	for(size_t i = 0; i < r.form_count; ++i) {
		form const& f = r.forms[i];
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
				if(f.miss_tries_next)
					continue;
				miss(f, v.text, err, line, context);
				return;
			}
			id = *found;
		}
		bool const yes = f.m == match::yes_or_no_word ? parsers::is_fixed_token_ci(v.text, "yes")
			: f.m == match::project_bramo_word        ? true
																			: v.yes;
		auto const fit = keyword_forms::fit_in_group(r, i, keyword_forms::group_end(r, i, same_test), context);
		if(fit.form) {
			(void)emit(*fit.form, fit.code, a, v, yes, id, err, line, context);
			return;
		}
		auto const* main_fit = fit.main_fit;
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
