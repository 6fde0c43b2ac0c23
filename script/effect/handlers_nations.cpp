// Value keys between nations whose forms need a step before their row: words that need no slot
// (random, culture, null, "---"), province numbers tried before the scope, and the null fallbacks
// of annexation and secession.
#include "script/effect/handlers_nations.hpp"

#include "parsing/context/building_context.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/keyword_rows.hpp"

namespace parsers {

namespace {

namespace kw = effect::keywords;
using trigger::slot_contents;

// The row index is a template argument so that its bound is checked while compiling: an index at
// or past keyword_row_count stops the build instead of reading beyond keyword_rows. The handlers
// below come here once their special words are dealt with.
template<size_t R>
void forms(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context) {
	static_assert(R < kw::keyword_row_count, "no such row");
	kw::compile_keyword(kw::keyword_rows[R], v, err, line, context);
}
// These indexes are looked up by row name at compile time, so the strings must match the names in
// the keyword table. Rename a row there and the string here has to follow.
constexpr size_t release_vassal_forms = kw::row_of("release_vassal forms");
constexpr size_t change_tag_forms = kw::row_of("change_tag forms");
constexpr size_t change_tag_no_core_switch_forms = kw::row_of("change_tag_no_core_switch forms");
constexpr size_t add_core_in_province = kw::row_of("add_core in a province");
constexpr size_t add_core_in_state = kw::row_of("add_core in a state");
constexpr size_t remove_core_in_province = kw::row_of("remove_core in a province");
constexpr size_t remove_core_in_state = kw::row_of("remove_core in a state");
constexpr size_t remove_core_in_nation = kw::row_of("remove_core in a nation");
constexpr size_t annex_to_forms = kw::row_of("annex_to forms");
constexpr size_t secede_province_forms = kw::row_of("secede_province forms");

// Writes a node that is a single word: the no_payload bit is set in the code itself and no operand
// follows. Codes that do carry an operand are pushed without this helper, as in core_number.
void push_bare(effect_building_context& context, uint16_t code) {
	context.compiled_effect.push_back(code | effect::no_payload);
}

// The words, in any letter case, that secede_province hands to its row before it looks at the
// text's length.
bool is_this_from_or_reb(std::string_view t) noexcept {
	return is_fixed_token_ci(t, "this") || is_fixed_token_ci(t, "from") || is_fixed_token_ci(t, "reb");
}

// A province number of add_core / remove_core: only in a nation scope; the code stands before the
// number is looked at, and a number outside the table leaves the province word 0.
void core_number(std::string_view key, uint16_t code, effect_value const& v, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The scope is checked before anything is written, so a wrong scope adds no words at all.
	if(context.main_slot != slot_contents::nation) {
		err.error(make_report(key, " = int effect used in an incorrect scope type ", trigger::slot_contents_name(context.main_slot), " (",
					  report::file, ", line ", report::line, ")\n"),
			"", line);
		return;
	}
	auto& w = context.compiled_effect;
	// From here on the node is two words whatever happens, a code and a province, so an invalid
	// number cannot leave the code without its operand.
	w.push_back(code);
	auto const province = kw::province_of_number(parse_int(v.text, line, err), context.outer);
	if(!province)
		err.error(make_report(key, " = int effect given an invalid province id (", report::file, ", line ", report::line, ")\n"), "",
			line);
	// An empty result has been reported just above; 0 fills the operand so that the words written
	// after it keep their places.
	w.push_back(province.value_or(0));
}

// Looked up with the kind of the from slot, not the main slot. annex_to asks for it only after it
// has made sure that the main slot is a nation.
constexpr effect::keywords::by_kind annex_to_from{.province = effect::annex_to_from_province,
	.nation = effect::annex_to_from_nation};

} // namespace

// The word "random" is caught before the row and gives a one-word node, with a different code for
// a nation and for a province. In any other scope "random" is not special and goes to the row like
// any other text.
void compile_effect_release_vassal(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context) {
	auto const main = context.main_slot;
	if((main == slot_contents::nation || main == slot_contents::province) && is_fixed_token_ci(v.text, "random")) {
		push_bare(context,
			main == slot_contents::nation ? effect::release_vassal_random : effect::release_vassal_province_random);
		return;
	}
	forms<release_vassal_forms>(v, err, line, context);
}

// The word "culture" is special only in a nation scope, where it becomes a one-word node.
// Elsewhere it reaches the row as ordinary text, and the row deals with the scope.
void compile_effect_change_tag(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context) {
	if(context.main_slot == slot_contents::nation && is_fixed_token_ci(v.text, "culture")) {
		push_bare(context, effect::change_tag_culture);
		return;
	}
	forms<change_tag_forms>(v, err, line, context);
}
// Takes the same steps as compile_effect_change_tag but with its own culture code and its own row,
// so a change to the special word belongs in both.
void compile_effect_change_tag_no_core_switch(effect_value const& v, error_handler& err, int32_t line,
	effect_building_context& context) {
	if(context.main_slot == slot_contents::nation && is_fixed_token_ci(v.text, "culture")) {
		push_bare(context, effect::change_tag_no_core_switch_culture);
		return;
	}
	forms<change_tag_no_core_switch_forms>(v, err, line, context);
}

// The this and from forms are bare words (without no_payload), whatever the slots hold.
void compile_effect_masquerade_as_nation(effect_value const& v, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Both failure paths, the wrong scope here and the unknown word at the end, report and write
	// nothing.
	if(context.main_slot != slot_contents::nation) {
		report_effect_line(err, "masquerade_as_nation effect not used in a nation scope (", line);
		return;
	}
	// The codes are pushed directly and not through push_bare, which would set the no_payload bit
	// and so change the emitted word.
	if(is_fixed_token_ci(v.text, "this"))
		context.compiled_effect.push_back(effect::masquerade_as_nation_this);
	else if(is_fixed_token_ci(v.text, "from"))
		context.compiled_effect.push_back(effect::masquerade_as_nation_from);
	else
		report_effect_scope(err, "masquerade_as_nation effect given an invalid parameter ", context.main_slot, line);
}

// A number is tried first, so digits are never a tag.
void compile_effect_add_core(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context) {
	// The text decides before the scope does: "300" in a province scope goes to core_number, which
	// reports the scope, and is never offered to the province row. Text that is no number has rows
	// for a province and a state only, so a tag in a nation scope is reported.
	if(is_integer(v.text.data(), v.text.data() + v.text.size()))
		core_number("add_core", effect::add_core_int, v, err, line, context);
	else if(context.main_slot == slot_contents::province)
		forms<add_core_in_province>(v, err, line, context);
	else if(context.main_slot == slot_contents::state)
		forms<add_core_in_state>(v, err, line, context);
	else
		report_effect_scope(err, "add_core effect used in an incorrect scope type ", context.main_slot, line);
}
// Differs from add_core in one case: text that is no number is also accepted in a nation scope,
// through a row of its own.
void compile_effect_remove_core(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context) {
	if(is_integer(v.text.data(), v.text.data() + v.text.size()))
		core_number("remove_core", effect::remove_core_int, v, err, line, context);
	else if(context.main_slot == slot_contents::province)
		forms<remove_core_in_province>(v, err, line, context);
	else if(context.main_slot == slot_contents::state)
		forms<remove_core_in_state>(v, err, line, context);
	else if(context.main_slot == slot_contents::nation)
		forms<remove_core_in_nation>(v, err, line, context);
	else
		report_effect_scope(err, "remove_core effect used in an incorrect scope type ", context.main_slot, line);
}

// A from slot without a nation or province annexes to nobody (said, and compiled so); a province
// takes only null.
void compile_effect_annex_to(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context) {
	auto const main = context.main_slot;
	// Has to stand before the nation check below, which turns away every other scope, a province
	// included. The code is also not the one that null gets in a nation scope.
	if(main == slot_contents::province && is_fixed_token_ci(v.text, "null")) {
		push_bare(context, effect::annex_to_province_null);
		return;
	}
	if(main != slot_contents::nation) {
		report_effect_scope(err, "annex_to effect used in an incorrect scope type ", main, line);
		return;
	}
	if(is_fixed_token_ci(v.text, "from")) {
		// The lookup gives a negative value when the from slot has no code, so the sign is tested
		// before the cast to an unsigned word.
		if(auto const c = annex_to_from.of(context.from_slot); c >= 0) {
			push_bare(context, uint16_t(c));
		} else {
			// This path both writes a node and reports, so a report from this handler does not
			// mean that nothing was compiled.
			push_bare(context, effect::annex_to_null);
			report_effect_scope(err, "annex_to = from effect used in an incorrect scope type - will assume null ", context.from_slot, line);
		}
		return;
	}
	if(is_fixed_token_ci(v.text, "null")) {
		push_bare(context, effect::annex_to_null);
		return;
	}
	forms<annex_to_forms>(v, err, line, context);
}

// In a province: null and "---" secede to nobody, and so does an unknown tag (a warning only).
// In a state: no null; an unknown value is an error naming it.
void compile_effect_secede_province(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context) {
	auto const main = context.main_slot;
	if(main != slot_contents::province && main != slot_contents::state) {
		report_effect_scope(err, "secede_province effect used in an incorrect scope type ", main, line);
		return;
	}
	// Must come before the length test: "reb" has three characters and would otherwise be looked
	// up as a tag. "this" and "from" have four and would end in the reports further down.
	if(is_this_from_or_reb(v.text)) {
		forms<secede_province_forms>(v, err, line, context);
		return;
	}
	bool const province = main == slot_contents::province;
	// Also three characters long, so it too is caught ahead of the tag lookup. In a state scope
	// "---" gets no such treatment and is looked up like a tag.
	if(province && v.text == "---") {
		// Seceding to nobody shares its code with annex_to = null in a province.
		push_bare(context, effect::annex_to_province_null);
		return;
	}
	// Exactly three characters make the text a tag. Each outcome is settled inside this block, so
	// the code below sees only other lengths.
	if(v.text.size() == 3) {
		if(auto const id = kw::resolve_name(kw::names::tags, v.text, context.outer)) {
			// A known tag gives two words, the code for the scope and then the tag's id.
			context.compiled_effect.push_back(province ? effect::secede_province_tag : effect::secede_province_state_tag);
			context.compiled_effect.push_back(*id);
		} else if(province) {
			// A node is still written here, whereas the state branch below only reports and adds
			// no words.
			push_bare(context, effect::annex_to_province_null);
			err.warning(make_report("secede_province effect given an invalid tag '", report::name, "' will assume null (", report::file,
							", line ", report::line, ")\n"),
				v.text, line);
		} else {
			err.error(make_report("secede_province effect given an invalid tag '", report::name, "' (", report::file, ", line ",
						  report::line, ")\n"),
				v.text, line);
		}
		return;
	}
	// A state scope ends here for text of any other length, "null" included, since that has four
	// characters.
	if(!province) {
		err.error(make_report("secede_province effect given an invalid value '", report::name, "' (", report::file, ", line ",
					  report::line, ")\n"),
			v.text, line);
		return;
	}
	// The fallback to nobody covers unknown text of three characters only. A longer word such as
	// "ABCD" in a province is reported and writes nothing.
	if(is_fixed_token_ci(v.text, "null"))
		push_bare(context, effect::annex_to_province_null);
	else
		report_effect_line(err, "secede_province effect given an invalid tag (", line);
}

} // namespace parsers
