// Block keys of casus belli, war goals, wars, relations and influence: each resolves its target
// (a tag, a province number, or the nation behind the this, from or reb slot) through one table
// of codes and literals, then writes the node, or one line and nothing.
#include <optional>
#include <vector>

#include "parsing/context/building_context.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/handlers_nations.hpp"
#include "script/effect/keyword_table.hpp"

namespace parsers {

namespace {

namespace kw = effect::keywords;
using kw::by_kind;
using trigger::slot_contents;

// The codes and misfit literals of one keyword's target forms; -1 and empty: no such form.
struct target_forms {
	// Each table has to set this one: number and reb are tested for -1 before use, but a text that
	// matches no other form is looked up as a tag and takes this code untested.
	int16_t tag = -1;
	// Left at -1, digits are not read as a province at all and go on to the tag lookup.
	int16_t number = -1; // a province number of the game files
	by_kind this_codes = {};
	by_kind from_codes = {};
	int16_t reb = -1; // a rebel in the from slot
	std::string_view this_literal = {};
	std::string_view from_literal = {};
	std::string_view reb_literal = {};
	std::string_view tag_literal = {};    // ends in "("
	std::string_view number_literal = {}; // ends in "("
};

// What a target adds to a node. Callers push the code first; the word follows it at once for war,
// relation and influence, but comes last for casus belli.
struct target {
	uint16_t code = 0;
	std::optional<uint16_t> word; // the identity or province; none for the slot forms
};

// Tried in the order from, this, reb, province number, tag; a misfit says its one line and gives nothing.
std::optional<target> resolve_target(target_forms const& t, std::string_view text, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The kind in the slot picks the code: with war_forms and a province in the this slot the
	// result is war_this_province and no word, since the slot itself names the nation. Code 0
	// would count as real; only a negative one is a misfit.
	auto const by_slot = [&](by_kind const& codes, slot_contents slot, std::string_view literal) -> std::optional<target> {
		if(auto const c = codes.of(slot); c >= 0)
			return target{uint16_t(c), std::nullopt};
		report_effect_scope(err, literal, context.main_slot, line);
		// The line is out by now, so a caller that gets nothing just returns and must not report
		// again.
		return std::nullopt;
	};
	if(is_fixed_token_ci(text, "from"))
		return by_slot(t.from_codes, context.from_slot, t.from_literal);
	if(is_fixed_token_ci(text, "this"))
		return by_slot(t.this_codes, context.this_slot, t.this_literal);
	// A table without a reb code lets this word go on to the tag lookup. With one, the by_kind
	// holds the rebel code alone, so a from slot with a nation or province in it is refused.
	if(t.reb >= 0 && is_fixed_token_ci(text, "reb"))
		return by_slot(by_kind{.rebel = t.reb}, context.from_slot, t.reb_literal);
	// What goes into the node is the province found for the number, not the number itself. A
	// number that names no province ends here and is not tried as a tag.
	if(t.number >= 0 && is_integer(text.data(), text.data() + text.size())) {
		if(auto const p = kw::province_of_number(parse_int(text, line, err), context.outer))
			return target{uint16_t(t.number), *p};
		report_effect_line(err, t.number_literal, line);
		return std::nullopt;
	}
	if(auto const id = kw::resolve_name(kw::names::tags, text, context.outer))
		return target{uint16_t(t.tag), *id};
	report_effect_line(err, t.tag_literal, line);
	return std::nullopt;
}

// The initialisers go by position, so a new order of the fields in target_forms has to be followed
// here; the -1 and the later empty braces are reb and its literal. The key must be a string
// literal, as it is joined to its neighbours. The by_kind arguments need their own parentheses,
// because the preprocessor would split them at the commas inside the braces.
#define EFFECT_CB_FORMS(key, tag, number, this_codes, from_codes) \
	target_forms { \
		tag, number, this_codes, from_codes, -1, EFFECT_SCOPE_TEXT(key " = this"), EFFECT_SCOPE_TEXT(key " = from"), {}, \
			key " effect given an invalid tag (", key " effect given an invalid province id (" \
	}

constexpr target_forms casus_belli_forms = EFFECT_CB_FORMS("casus_belli", effect::casus_belli_tag, effect::casus_belli_int,
	(by_kind{.province = effect::casus_belli_this_province, .state = effect::casus_belli_this_state,
		.pop = effect::casus_belli_this_pop, .nation = effect::casus_belli_this_nation}),
		(by_kind{.province = effect::casus_belli_from_province, .nation = effect::casus_belli_from_nation}));
constexpr target_forms add_casus_belli_forms = EFFECT_CB_FORMS("add_casus_belli", effect::add_casus_belli_tag,
	effect::add_casus_belli_int,
	(by_kind{.province = effect::add_casus_belli_this_province, .state = effect::add_casus_belli_this_state,
		.pop = effect::add_casus_belli_this_pop, .nation = effect::add_casus_belli_this_nation}),
		(by_kind{.province = effect::add_casus_belli_from_province, .nation = effect::add_casus_belli_from_nation}));
constexpr target_forms remove_casus_belli_forms = EFFECT_CB_FORMS("remove_casus_belli", effect::remove_casus_belli_tag,
	effect::remove_casus_belli_int,
	(by_kind{.province = effect::remove_casus_belli_this_province, .state = effect::remove_casus_belli_this_state,
		.pop = effect::remove_casus_belli_this_pop, .nation = effect::remove_casus_belli_this_nation}),
		(by_kind{.province = effect::remove_casus_belli_from_province, .nation = effect::remove_casus_belli_from_nation}));
constexpr target_forms this_remove_casus_belli_forms = EFFECT_CB_FORMS("this_remove_casus_belli",
	effect::this_remove_casus_belli_tag, effect::this_remove_casus_belli_int,
	(by_kind{.province = effect::this_remove_casus_belli_this_province, .state = effect::this_remove_casus_belli_this_state,
		.pop = effect::this_remove_casus_belli_this_pop, .nation = effect::this_remove_casus_belli_this_nation}),
		(by_kind{.province = effect::this_remove_casus_belli_from_province,
		.nation = effect::this_remove_casus_belli_from_nation}));

#undef EFFECT_CB_FORMS

// The type word, the months word where the key has one, then the target word of the tag and
// number forms. The type is copied unchecked: its block reported a name it could not find.
void casus_belli_node(target_forms const& t, std::string_view scope_literal, uint16_t type, std::optional<int32_t> months,
	std::string_view target_text, error_handler& err, int32_t line, effect_building_context& context) {
	// All four casus belli keys pass through this test, so none of them compiles in a province,
	// state or pop scope.
	if(context.main_slot != slot_contents::nation) {
		report_effect_scope(err, scope_literal, context.main_slot, line);
		return;
	}
	// Resolved before the first push: a bad target must leave no half-written node in
	// compiled_effect.
	auto const r = resolve_target(t, target_text, err, line, context);
	if(!r)
		return;
	auto& w = context.compiled_effect;
	// With a tag and 12 months, casus_belli becomes four words: casus_belli_tag, type, 12,
	// identity. With a nation in the from slot it is three: casus_belli_from_nation, type, 12.
	w.push_back(r->code);
	w.push_back(type);
	// The removal keys pass none here, and the word is then left out, not written as zero.
	if(months)
		w.push_back(uint16_t(*months));
	// The tag and the number form share this place; only the code tells an identity from a
	// province.
	if(r->word)
		w.push_back(*r->word);
}

// war: the truce form (12 months) and the war form with and without the attacker's allies.
constexpr target_forms truce_forms{.tag = effect::war_truce_tag,
	.this_codes = {.province = effect::war_truce_this_province, .state = effect::war_truce_this_state,
		.pop = effect::war_truce_this_pop, .nation = effect::war_truce_this_nation},
	.from_codes = {.province = effect::war_truce_from_province, .nation = effect::war_truce_from_nation},
	.this_literal = "war = this  (used to create a truce) used in an incorrect scope type ",
	.from_literal = "war = from effect (used to create a truce) used in an incorrect scope type ",
	.tag_literal = "war = effect (used to create a truce) given an invalid tag ("};
constexpr target_forms war_forms{.tag = effect::war_tag,
	.this_codes = {.province = effect::war_this_province, .state = effect::war_this_state, .pop = effect::war_this_pop,
		.nation = effect::war_this_nation},
	.from_codes = {.province = effect::war_from_province, .nation = effect::war_from_nation},
	.this_literal = "war = this effect used in an incorrect scope type ",
	.from_literal = "war = from effect used in an incorrect scope type ",
	.tag_literal = "war = effect given an invalid tag ("};
constexpr target_forms war_no_ally_forms{.tag = effect::war_no_ally_tag,
	.this_codes = {.province = effect::war_no_ally_this_province, .state = effect::war_no_ally_this_state,
		.pop = effect::war_no_ally_this_pop, .nation = effect::war_no_ally_this_nation},
	.from_codes = {.province = effect::war_no_ally_from_province, .nation = effect::war_no_ally_from_nation},
	.this_literal = war_forms.this_literal,
	.from_literal = war_forms.from_literal,
	.tag_literal = war_forms.tag_literal};
constexpr uint16_t truce_months = 12;

// Used when the main slot holds a nation. A state or pop in the this slot has no code here, unlike
// in the casus belli tables, and is reported.
constexpr target_forms relation_nation_forms{.tag = effect::relation_tag,
	.this_codes = {.province = effect::relation_this_province, .nation = effect::relation_this_nation},
	.from_codes = {.province = effect::relation_from_province, .nation = effect::relation_from_nation},
	.reb = effect::relation_reb,
	.this_literal = EFFECT_SCOPE_TEXT("relation = this"),
	.from_literal = EFFECT_SCOPE_TEXT("relation = from"),
	.reb_literal = EFFECT_SCOPE_TEXT("relation = reb"),
	.tag_literal = "relation effect given an invalid tag ("};
// The same targets for a province in the main slot. It needs codes of its own, since their
// interpreter functions start from the province's owner and not from a nation slot.
constexpr target_forms relation_province_forms{.tag = effect::relation_province_tag,
	.this_codes = {.province = effect::relation_province_this_province, .nation = effect::relation_province_this_nation},
	.from_codes = {.province = effect::relation_province_from_province, .nation = effect::relation_province_from_nation},
	.reb = effect::relation_province_reb,
	.this_literal = relation_nation_forms.this_literal,
	.from_literal = relation_nation_forms.from_literal,
	.reb_literal = relation_nation_forms.reb_literal,
	.tag_literal = relation_nation_forms.tag_literal};
// One table serves both main scopes: in a province the handler opens an owner scope around the
// node, so that the nation codes still fit.
constexpr target_forms diplomatic_influence_forms{.tag = effect::diplomatic_influence_tag,
	.this_codes = {.province = effect::diplomatic_influence_this_province, .nation = effect::diplomatic_influence_this_nation},
	.from_codes = {.province = effect::diplomatic_influence_from_province, .nation = effect::diplomatic_influence_from_nation},
	.this_literal = EFFECT_SCOPE_TEXT("diplomatic_influence = this"),
	.from_literal = EFFECT_SCOPE_TEXT("diplomatic_influence = from"),
	.tag_literal = "diplomatic_influence effect given an invalid tag ("};

// Always three words, also when the script left a part of the goal unset, so that the length of a
// war node does not depend on what was given.
void goal_words(war_effect_goal const& g, std::vector<uint16_t>& w) {
	w.push_back(g.casus_belli.value);
	w.push_back(g.state_province.value);
	w.push_back(g.tag.value);
}

} // namespace

void compile_effect_casus_belli(effect_body&, casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	casus_belli_node(casus_belli_forms, EFFECT_SCOPE_TEXT("casus_belli"), b.type.value, b.months, b.target, err, line, context);
}
void compile_effect_add_casus_belli(effect_body&, casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	casus_belli_node(add_casus_belli_forms, EFFECT_SCOPE_TEXT("add_casus_belli"), b.type.value, b.months, b.target, err, line,
		context);
}
void compile_effect_remove_casus_belli(effect_body&, remove_casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	casus_belli_node(remove_casus_belli_forms, EFFECT_SCOPE_TEXT("remove_casus_belli"), b.type.value, std::nullopt, b.target, err,
		line, context);
}
void compile_effect_this_remove_casus_belli(effect_body&, remove_casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	casus_belli_node(this_remove_casus_belli_forms, EFFECT_SCOPE_TEXT("this_remove_casus_belli"), b.type.value, std::nullopt,
		b.target, err, line, context);
}

// The from slot adds the goal against the main slot: both must hold nations.
void compile_effect_add_war_goal(effect_body&, add_war_goal_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	if(context.main_slot != slot_contents::nation || context.from_slot != slot_contents::nation) {
		report_effect_scope(err, EFFECT_SCOPE_TEXT("add_war_goal"), context.main_slot, line);
		return;
	}
	context.compiled_effect.push_back(effect::add_war_goal);
	context.compiled_effect.push_back(b.casus_belli.value);
}

void compile_effect_war(effect_body&, war_effect const& b, error_handler& err, int32_t line, effect_building_context& context) {
	if(context.main_slot != slot_contents::nation) {
		report_effect_scope(err, EFFECT_SCOPE_TEXT("war"), context.main_slot, line);
		return;
	}
	auto& w = context.compiled_effect;
	// The attacker's goal decides the form, and test_end_war is looked at before call_allies_cb. A
	// truce takes no goal words: with a tag it is war_truce_tag, identity, 12; with a slot it is
	// the code and 12.
	if(b.attacker_goal.test_end_war) {
		if(auto const r = resolve_target(truce_forms, b.target, err, line, context)) {
			w.push_back(r->code);
			if(r->word)
				w.push_back(*r->word);
			w.push_back(truce_months);
		}
		return;
	}
	if(b.attacker_goal.call_allies_cb) {
		w.push_back(effect::war_call_allies); // a bare word, without no_payload
		return;
	}
	// A war without a target is dropped without a word.
	if(b.target.empty())
		return;
	if(auto const r = resolve_target(b.call_ally ? war_forms : war_no_ally_forms, b.target, err, line, context)) {
		// With a tag the whole node is eight words: code, identity, three for the defender's goal
		// and three for the attacker's. A slot form has seven.
		w.push_back(r->code);
		if(r->word)
			w.push_back(*r->word);
		// Both goals have the same shape, so a swap of these two lines would keep the length right
		// and exchange the goals unnoticed.
		goal_words(b.defender_goal, w);
		goal_words(b.attacker_goal, w);
	}
}

void compile_effect_relation(effect_body&, relation_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto const main = context.main_slot;
	if(main != slot_contents::nation && main != slot_contents::province) {
		report_effect_scope(err, EFFECT_SCOPE_TEXT("relation"), main, line);
		return;
	}
	// The main slot picks the table and the text the code within it: this, with a nation there,
	// gives relation_this_nation in a nation and relation_province_this_nation in a province.
	auto const r = resolve_target(main == slot_contents::nation ? relation_nation_forms : relation_province_forms, b.who, err, line,
		context);
	if(!r)
		return;
	auto& w = context.compiled_effect;
	w.push_back(r->code);
	if(r->word)
		w.push_back(*r->word);
	// Kept as the low 16 bits and read back with a sign by payload_int(): -50 is stored as 65486
	// and comes out as -50, but 40000 would come out as -25536.
	w.push_back(uint16_t(b.value));
}

// In a province the node runs under an owner scope that this handler opens itself.
void compile_effect_diplomatic_influence(effect_body&, diplomatic_influence_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto const main = context.main_slot;
	if(main != slot_contents::nation && main != slot_contents::province) {
		report_effect_scope(err, EFFECT_SCOPE_TEXT("diplomatic_influence"), main, line);
		return;
	}
	// Comes before the scope words, for they announce a size: an unresolved target after them
	// would leave a scope without its node.
	auto const r = resolve_target(diplomatic_influence_forms, b.who, err, line, context);
	if(!r)
		return;
	auto& w = context.compiled_effect;
	if(main == slot_contents::province) {
		w.push_back(effect::owner_scope_province | effect::scope_has_limit);
		// The size counts its own word. A tag node is code, identity and value, so 1 + 1 + 3 = 5;
		// a slot node has no identity, which makes 4. Without the limit word both would drop by
		// one and the flag would have to go.
		w.push_back(r->word ? 5 : 4); // size, limit and the node
		w.push_back(0);
	}
	w.push_back(r->code);
	if(r->word)
		w.push_back(*r->word);
	w.push_back(uint16_t(b.value));
}

} // namespace parsers
