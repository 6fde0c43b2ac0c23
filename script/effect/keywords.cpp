// The interpreter of the effect keyword table.
#include "script/effect/keyword_table.hpp"
#include <optional>

#include <bit>
#include <string>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/keyword_rows.hpp"
#include "script/trigger/compiler.hpp"

namespace effect::keywords {

namespace {

// Every code of every form is a plain code whose payload size is what the form writes.
constexpr bool rows_agree_with_codes() {
	for(auto const& r : keyword_rows) {
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			int words = 0;
			for(auto p : f.payload)
				words += keyword_forms::payload_words(p);
			for(auto k : f.codes.all()) {
				// A negative entry marks a slot kind for which the form has no code, so it is
				// passed over. Any other entry must be a real plain code, since emit uses it as an
				// index into data_sizes.
				if(k < 0)
					continue;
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
	// The value test is asked before the map: a tag, a province number or a canal index settles
	// the kind of the id alone, whatever map the form carries.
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
	default:
		break;
	}
	// A map without a case above ends here, and rows_agree_with_kinds then stops the build unless
	// the code's layout says unknown as well. A new map therefore needs its own case.
	return k::unknown;
}
// The words a form writes, kind by kind.
constexpr std::array<payload_kind, max_payload_words> form_kinds(form const& f) {
	using k = payload_kind;
	// Words that no payload fills keep the value-initialised kind. The whole array is compared
	// with the code's layout, so that layout has to be padded the same way.
	std::array<payload_kind, max_payload_words> r{};
	size_t i = 0;
	// Writes one word, or two when a second kind is given. A culture name form with the payloads
	// id and float_value gives culture_id, float_low, float_high. An index past max_payload_words
	// is not a constant expression, so it stops the build in the static_assert below.
	auto const put = [&](payload_kind a, payload_kind b = k::none) {
		r[i++] = a;
		if(b != k::none)
			r[i++] = b;
	};
	for(auto p : f.payload) {
		switch(p) {
		case pay::none:
			break;
		case pay::low_16:
			put(f.m == match::canal_index ? k::canal_index : k::count);
			break;
		case pay::float_value:
		case pay::float_not_negative:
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
		default: // forms of the condition table only
			put(k::unknown);
			break;
		}
	}
	return r;
}
// Every code of every form holds, word by word, what the form writes.
constexpr bool rows_agree_with_kinds() {
	for(auto const& r : keyword_rows) {
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			auto const written = form_kinds(f);
			// Entries outside the plain codes are skipped to keep the index into payload_kinds in
			// range; rows_agree_with_codes already refuses 0 and codes that are too large.
			for(auto c : f.codes.all())
				if(c > 0 && c < int(plain_code_count) && payload_kinds[size_t(c)] != written)
					return false;
		}
	}
	return true;
}
static_assert(rows_agree_with_kinds(), "a keyword row writes a payload whose kinds its code's layout does not list");

// row_of returns the first row with a matching key, so it could never reach a second row of the
// same name.
static_assert(keyword_forms::keys_unique(keyword_rows), "two rows for one keyword");

using keyword_forms::has_kind;
using keyword_forms::slot_of;

bool is_integer_text(std::string_view t) noexcept {
	return parsers::is_integer(t.data(), t.data() + t.size());
}

// Whether the value passes the form's test (before any lookup).
bool value_matches(form const& f, keyword_value const& v) noexcept {
	auto const& t = v.text;
	switch(f.m) {
	case match::any:
	case match::name:
	case match::tag:
	case match::reject:
		// Names and tags pass with any text here; whether the text resolves is settled later, in
		// compile_keyword.
		return true;
	case match::yes:
		return v.yes;
	case match::no:
		return !v.yes;
	case match::not_negative:
		// NaN fails this comparison, so such a value goes on to the next form.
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
	case match::province_number:
	case match::canal_index:
		// Only the shape is tested, not the range. An integer outside the range still selects the
		// form and then counts as a miss.
		return v.has_integer || is_integer_text(t);
	}
	return false;
}

// The integer of a value read as an integer, or of its text.
int32_t integer_of(keyword_value const& v, parsers::error_handler& err, int32_t line) {
	return v.has_integer ? v.integer : parsers::parse_int(v.text, line, err);
}

void report(message const& m, keyword_value const& v, int32_t number, parsers::error_handler& err, int32_t line) {
	keyword_forms::report(m, v.text, number, err, line);
}

void emit(form const& f, int16_t code, keyword_value const& v, uint16_t id, parsers::error_handler& err, int32_t line,
	parsers::effect_building_context& c) {
	auto& w = c.compiled_effect;
	uint16_t word = uint16_t(code);
	// The flag follows the size listed for the code, not the form's payload list. Code 0x0012 of
	// size 0 is written as 0x4012, or as 0x0012 when the form is bare.
	if(data_sizes[size_t(code)] == 0 && !f.bare)
		word |= no_payload;
	w.push_back(word);
	for(auto p : f.payload)
		(void)keyword_forms::append_payload(p, {v.text, v.number, v.integer, id}, w, c.outer, err, line);
}

} // namespace

void compile_keyword(row const& r, keyword_value const& v, parsers::error_handler& err, int32_t line,
	parsers::effect_building_context& context) {
	// This must come first: handler_row leaves the scope literal empty and the form count at 0, so
	// nothing below applies to such a row.
	if(r.handler) {
		r.handler(v, err, line, context);
		return;
	}
	// Only a warning: the negative number still goes through the slot test and the forms.
	if(!r.negative_warning.empty() && v.number < 0.0f) {
		err.warning(parsers::make_report(r.negative_warning, parsers::report::file, ", line ", parsers::report::line, ")\n"), "",
			line);
	}
	// Rows that don't use slot_first hold any_kind here. For the others a wrong main slot ends the
	// work before any message about the value.
	if(!has_kind(r.main_first, context.main_slot)) {
		parsers::report_effect_scope(err, r.scope_literal, context.main_slot, line);
		return;
	}
	// Only a failed value test or a silent miss leads to the next form; every other outcome
	// returns. If no form takes the value, nothing is appended or reported, so a row that needs a
	// message must end with a reject form.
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
			// Canal numbers stay 1-based in the id: with 3 canals, 1 to 3 are found while 0 and 4
			// miss. A tag form is looked up through its map just as a name form is, so it must set
			// one.
			if(f.m == match::province_number)
				found = province_of_number(number, context.outer);
			else if(f.m == match::canal_index)
				found = number >= 1 && size_t(number) <= context.outer.state.province_definitions.canals.size()
					? std::optional<uint16_t>(uint16_t(number))
					: std::nullopt;
			else
				found = resolve_name(f.map, v.text, context.outer);
			if(!found) {
				// This is tested before node_on_miss, so a form with both flags moves on without a
				// message.
				if(f.miss_tries_next)
					continue;
				report(f.miss, v, number, err, line);
				if(!f.node_on_miss)
					return;
			} else {
				id = *found;
			}
		}
		// The map is not compared, yet the id found through this form's map is written for
		// whichever form of the group fits. Neighbouring forms with the same test must therefore
		// share a map, unless the slots keep them apart.
		auto const same_test = [](form const& a, form const& b) { return a.m == b.m && a.equals == b.equals; };
		auto const fit = keyword_forms::fit_in_group(r, i, keyword_forms::group_end(r, i, same_test), context);
		if(fit.form) {
			// The form that fits may be a later one of the group, and its own payload list and
			// bare flag are used.
			emit(*fit.form, fit.code, v, id, err, line, context);
			return;
		}
		// The literal and the slot to name come from the form that took the value, so a literal
		// set only on a later form of the group is not used.
		parsers::report_effect_scope(err, f.scope.literal.empty() ? r.scope_literal : f.scope.literal, slot_of(f.scope_names, context),
			line);
		return;
	}
}

} // namespace effect::keywords
