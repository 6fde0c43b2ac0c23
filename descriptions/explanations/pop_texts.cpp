// The pops' change explanations. Each headline number is what the day's rule computes (the rule's own
// helpers); the lines below it show the factors as the player reads them.
#include "descriptions/explanations/pop_texts.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/population/pop_changes.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

using nm = sys::national_mod_offsets;
using pm = sys::provincial_mod_offsets;
using text::variable;

// What every explanation reads of its pop.
struct pop_place {
	// Members are initialised in the order they are declared, and the constructor reads the owner
	// through location, so location has to stay above owner.
	dcon::pop_id pop;
	dcon::province_id location;
	dcon::nation_id owner;
	dcon::pop_type_id type;

	// The pop must be valid, which is why each description tests pop_is_valid before building one.
	// The owner is that of the province the pop lives in and is 0 when nobody owns it.
	pop_place(sys::state const& state, dcon::pop_id p)
		: pop(p), location(state.container.pop_get_province(p)),
		  owner(state.container.province_ownership.nation[location]), type(state.container.pop.poptype[p]) { }

	float national(sys::state const& state, nm v) const noexcept {
		return nations::national_modifier(state, owner, v);
	}
	float provincial(sys::state const& state, pm v) const noexcept {
		return provinces::provincial_modifier(state, location, v);
	}
	// The definition is tested for being set first, because an unset one is 0 and would otherwise
	// equal the type of a pop that has none.
	bool is_slave(sys::state const& state) const noexcept {
		return state.culture_definitions.slaves && type == state.culture_definitions.slaves;
	}
	bool colonial(sys::state const& state) const noexcept {
		return state.container.province.is_colonial.get(location);
	}
	bool accepted(sys::state const& state) const noexcept {
		return state.container.pop.is_primary_or_accepted_culture.get(pop);
	}
	// Overseas here is a flag of the culture group, reached from the pop's culture, and has
	// nothing to do with where the province lies.
	bool overseas_group(sys::state const& state) const noexcept {
		auto const& c = state.container;
		return c.culture_group.is_overseas.get(c.culture_get_group(c.pop.culture[pop]));
	}
};

text::substitution two(float v) {
	return text::fp_two_places{v};
}
text::substitution three(float v) {
	return text::fp_three_places{v};
}
text::substitution one(float v) {
	return text::fp_one_place{v};
}
// Callers pass a fraction, either a plain share such as the literacy or a multiplier written as
// 1.0f + modifier.
text::substitution share(float v) {
	return text::percentage{v};
}
// A whole number of people, cut toward zero.
text::substitution whole(float v) {
	// Only a NaN differs from itself. It has to be caught here because std::clamp would let it
	// through and converting it to an integer is undefined.
	if(!(v == v))
		return int64_t(0);
	// The bounds lie just inside the range of int64_t, whose limit is about 9.22e18, so the cast
	// cannot overflow. A value of -2.7 becomes -2.
	return int64_t(std::clamp(v, -9.0e18f, 9.0e18f));
}

void empty_line(sys::state& state, text::layout_base& layout) {
	auto box = text::open_layout_box(layout, 0);
	text::add_unparsed_text_to_box(state, layout, box, " ", text::text_colour::white, text::substitution{});
	layout.close_box(box);
}

// The key's text, a space, then "+" for a value of at least 0 and the value, both in one colour:
// green when the change is good for the pop's owner, red when not.
void signed_line(sys::state& state, text::layout_base& layout, std::string_view key, float value, text::substitution shown,
	bool positive_is_good) {
	auto box = text::open_layout_box(layout, 0);
	text::add_key_name_text_to_box(state, layout, box, key);
	text::add_space_to_box(state, layout, box);
	// Zero counts as positive and gets a "+", while a NaN is treated like a negative value. Sign
	// and colour come from value alone and never from shown, so the two may be in different units,
	// as in describe_growth.
	bool const positive = value >= 0.0f;
	// A militancy change of -0.05 comes with positive_is_good false: both sides are false, so they
	// match and the line is green. A change of +0.05 is red.
	auto const colour = positive == positive_is_good ? text::text_colour::green : text::text_colour::red;
	if(positive)
		text::add_string_to_box(state, layout, box, std::string("+"), colour);
	text::add_substitution_to_box(state, layout, box, shown, colour);
	layout.close_box(box);
}

void national_breakdown(sys::state& state, text::layout_base& layout, pop_place const& at, nm v, int32_t indent,
	bool heading) {
	// In a province without an owner there is no nation whose modifiers could be listed, so
	// nothing is written.
	if(at.owner)
		active_modifiers_description(state, layout, at.owner, indent, uint32_t(v), heading);
}
void province_breakdown(sys::state& state, text::layout_base& layout, pop_place const& at, pm v, int32_t indent,
	bool heading) {
	// The callee takes a flag for a heading that is already written, the reverse of this
	// parameter. Passing true when no heading is wanted keeps it from adding one, and the flag is
	// dropped after the call.
	bool written = !heading;
	province_modifier_breakdown(state, layout, at.location, indent, written, uint32_t(v));
}

// The pop is the subject of the whole modifier, so its index is passed for both of the first two
// subjects.
void chance_text(sys::state& state, text::layout_base& layout, dcon::value_modifier_key m, dcon::pop_id p) {
	additive_value_modifier_description(state, layout, m, p.index(), p.index(), -1);
}

} // namespace

void describe_conversion(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	auto const key = state.culture_definitions.conversion_chance;
	float const raw = demographics::pop_chance(state, key, pop);
	// The raw chance goes into the amount as it is and only the result is floored at 0. The chance
	// line further down floors the raw value separately, so a negative chance shows as zero in
	// both places.
	text::add_line_with_variable(state, layout, "pop_conver_1", variable::x,
		whole(std::max(0.0f, demographics::conversion_amount(state, pop, raw))));
	empty_line(state, layout);
	// Without an owner the religion is 0. The equality test below is then skipped, the key stays
	// 0, believers is 0 and the text ends with "pop_conver_3".
	auto const religion = at.owner ? c.nation.religion[at.owner] : dcon::religion_id{};
	if(religion && c.pop.religion[pop] == religion) {
		text::add_key_name_line(state, layout, "pop_conver_2");
		return;
	}
	auto const& keys = c.province.demographics;
	auto const k = religion ? demographics::to_key(state, religion) : dcon::demographic_key_key{};
	// The key is checked against the table's size before the read. Its value counts from 1, with 0
	// meaning no key, so the last valid key equals key_count() and the comparison has to include
	// it.
	float const believers = k && k.value <= keys.key_count() ? keys.get(at.location, k) : 0.0f;
	// Fewer than one whole believer of the owner's religion in the province ends the text, so 0.4
	// stops here. The negated form makes a NaN stop as well.
	if(!(believers >= 1.0f)) {
		text::add_key_name_line(state, layout, "pop_conver_3");
		return;
	}
	text::add_key_name_line(state, layout, "pop_conver_4");
	text::add_line_with_variable(state, layout, "pop_conver_5", variable::x, three(state.defines.conversion_scale));
	// The factor is floored at 0: a modifier of -1.2 shows 0.00, not -0.20. The breakdown below
	// still lists the modifiers with their own values.
	text::add_line_with_variable(state, layout, "pop_conver_6", variable::x,
		two(std::max(0.0f, 1.0f + at.national(state, nm::global_conversion_rate))));
	national_breakdown(state, layout, at, nm::global_conversion_rate, 15, true);
	text::add_line_with_variable(state, layout, "pop_conver_7", variable::x,
		two(std::max(0.0f, 1.0f + at.provincial(state, pm::conversion_rate))));
	province_breakdown(state, layout, at, pm::conversion_rate, 15, true);
	text::add_line_with_variable(state, layout, "pop_conver_8", variable::x, three(std::max(0.0f, raw)));
	chance_text(state, layout, key, pop);
}

namespace {

// The keys of a move within the nation (migration) or abroad (emigration). Only a move abroad asks
// for a civilised owner and an overseas culture group.
struct moving_keys {
	// An empty key here marks a move within the nation: describe_moving derives its abroad flag
	// from this field alone, so a set of keys for a move abroad must fill it.
	std::string_view not_civilized; // abroad only
	std::string_view colonial;
	std::string_view slave;
	std::string_view not_overseas; // abroad only
	std::string_view chance;
	std::string_view closing;
};
constexpr moving_keys migration_keys{{}, "pop_mig_1", "pop_mig_2", {}, "pop_mig_3", "pop_mig_4"};
constexpr moving_keys emigration_keys{"pop_emg_1", "pop_emg_2", "pop_emg_3", "pop_emg_4", "pop_emg_5", "pop_emg_6"};

// Writes one line and stops at the first condition that bars the move, so the order of the tests
// decides which reason the player sees when several hold. Only a pop that passes them all gets the
// factors and the list behind its chance.
void describe_moving(sys::state& state, text::layout_base& layout, dcon::pop_id pop, dcon::value_modifier_key key,
	moving_keys const& keys) {
	auto const& c = state.container;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	auto stop = [&](std::string_view line) { text::add_key_name_line(state, layout, line); };
	bool const abroad = !keys.not_civilized.empty();
	// A province without an owner is handled like an uncivilised owner. Testing the owner first
	// also keeps the flag from being read for nation 0.
	if(abroad && (!at.owner || !c.nation.is_civilized.get(at.owner)))
		return stop(keys.not_civilized);
	if(at.colonial(state))
		return stop(keys.colonial);
	if(at.is_slave(state))
		return stop(keys.slave);
	if(abroad && !at.overseas_group(state))
		return stop(keys.not_overseas);
	// The three factors are the scale, the province's push and the pop's chance. A push modifier
	// of 0.25 is passed as 1.25, and a negative chance is shown as 0.00.
	text::add_line_with_three_variables(state, layout, keys.chance, variable::x, three(state.defines.immigration_scale),
		variable::y, share(1.0f + at.provincial(state, pm::immigrant_push)), variable::val,
		two(std::max(0.0f, demographics::pop_chance(state, key, pop))));
	province_breakdown(state, layout, at, pm::immigrant_push, 0, true);
	// The closing line comes before the chance's own modifiers, so it leads into that list and has
	// to stay above it.
	text::add_key_name_line(state, layout, keys.closing);
	chance_text(state, layout, key, pop);
}

} // namespace

void describe_migration(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	describe_moving(state, layout, pop, state.culture_definitions.migration_chance, migration_keys);
}

// Has its own chain of tests instead of using describe_moving, because it also turns away pops by
// stratum and by type and has a fourth factor taken from the nation. As there, only the first
// reason that applies is written.
void describe_colonial_migration(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	auto const& cd = state.culture_definitions;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	auto stop = [&](std::string_view key) { text::add_key_name_line(state, layout, key); };
	// A pop whose province has no owner stops here, so the national modifier further down is read
	// only for a real nation.
	if(!at.owner || !c.nation.is_colonial_nation.get(at.owner))
		return stop("pop_cmig_1");
	if(at.colonial(state))
		return stop("pop_cmig_2");
	if(at.is_slave(state))
		return stop("pop_cmig_3");
	if(c.pop_type.strata[at.type] == 2)
		return stop("pop_cmig_4");
	// Each worker type is checked for being set before it is compared, since an unset definition
	// is 0 and would match a pop without a type.
	if((cd.primary_factory_worker && at.type == cd.primary_factory_worker) ||
		(cd.secondary_factory_worker && at.type == cd.secondary_factory_worker))
		return stop("pop_cmig_5");
	auto const key = cd.colonialmigration_chance;
	// Both modifiers are shown as multipliers: a national colonial_migration of 0.5 is passed as
	// 1.5. Their breakdowns follow in the order of the variables, the province's first and then
	// the nation's.
	text::add_line_with_four_variables(state, layout, "pop_cmig_6", variable::x, three(state.defines.immigration_scale),
		variable::y, share(1.0f + at.provincial(state, pm::immigrant_push)), variable::num,
		share(1.0f + at.national(state, nm::colonial_migration)), variable::val,
		two(std::max(0.0f, demographics::pop_chance(state, key, pop))));
	province_breakdown(state, layout, at, pm::immigrant_push, 0, true);
	national_breakdown(state, layout, at, nm::colonial_migration, 0, true);
	text::add_key_name_line(state, layout, "pop_cmig_7");
	chance_text(state, layout, key, pop);
}

void describe_emigration(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	describe_moving(state, layout, pop, state.culture_definitions.emigration_chance, emigration_keys);
}

void describe_promotion_demotion(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	auto const& cd = state.culture_definitions;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	// Both raw chances go through promotion_chances_of, whose result supplies the focus lines as
	// well as the verdict at the end, so the two cannot disagree about the focus.
	auto const ch = demographics::promotion_chances_of(state, pop, demographics::pop_chance(state, cd.promotion_chance, pop),
		demographics::pop_chance(state, cd.demotion_chance, pop));
	auto const focus = ch.focus_type;
	// A focus on a type of a lower stratum pulls the pop down, so its amount belongs to the
	// demotion list. With strata 0 for the focus and 1 for the pop this is true; an equal or
	// higher stratum leaves the amount in the promotion list.
	bool const focus_demotes = focus && focus != at.type && c.pop_type.strata[focus] < c.pop_type.strata[at.type];
	text::add_key_name_line(state, layout, "pop_prom_1");
	// The second test matters when there is no focus: 0 would equal the type of a pop without one.
	if(focus == at.type && focus)
		text::add_key_name_line(state, layout, "pop_prom_3");
	else if(focus && !focus_demotes)
		text::add_line_with_variable(state, layout, "pop_prom_2", variable::val, two(ch.focus_amount));
	// The promotion and demotion lists are written in full whether or not the pop moves. The
	// verdict comes only after both.
	chance_text(state, layout, cd.promotion_chance, pop);
	empty_line(state, layout);
	text::add_key_name_line(state, layout, "pop_prom_4");
	if(focus_demotes)
		text::add_line_with_variable(state, layout, "pop_prom_2", variable::val, two(ch.focus_amount));
	chance_text(state, layout, cd.demotion_chance, pop);
	empty_line(state, layout);
	if(!ch.moves()) {
		text::add_key_name_line(state, layout, "pop_prom_7");
		return;
	}
	// Past the test above the pop does move, so not promoting means demoting. Only the promotion
	// line has administrative efficiency as a factor.
	if(ch.promoting()) {
		text::add_key_name_line(state, layout, "pop_prom_5");
		text::add_line_with_three_variables(state, layout, "pop_prom_8", variable::x, three(state.defines.promotion_scale),
			variable::val, two(ch.up), variable::y, share(c.nation.administrative_efficiency[at.owner]));
	} else {
		text::add_key_name_line(state, layout, "pop_prom_6");
		text::add_line_with_two_variables(state, layout, "pop_prom_9", variable::x, three(state.defines.promotion_scale),
			variable::val, two(ch.down));
	}
}

void describe_consciousness(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	auto const& d = state.defines;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	// The terms feed the lines of the breakdown, while the headline comes from a separate call to
	// consciousness_change. A new term in the rule needs a line here too, or the list no longer
	// accounts for the headline.
	auto const terms = demographics::consciousness_terms_of(state, pop);
	bool const colonial = at.colonial(state);
	float const change = demographics::consciousness_change(state, pop);

	signed_line(state, layout, "pop_con_1", change, two(change), true);
	empty_line(state, layout);
	text::add_key_name_line(state, layout, "pop_con_2");
	text::add_line_with_variable(state, layout, "pop_con_3", variable::x, two(terms.luxury));
	text::add_line_with_two_variables(state, layout, "pop_con_4", variable::val, share(terms.clergy_share), variable::x,
		two(terms.clergy));
	text::add_line_with_variable(state, layout, "pop_con_5", variable::x, two(terms.literacy));
	// The lines from here to "pop_con_11" are indented by 15 because they explain the literacy
	// term above and are not further terms of their own.
	text::add_line_with_variable(state, layout, "pop_con_6", variable::x, two(terms.plurality), 15);
	text::add_line_with_variable(state, layout, "pop_con_7", variable::x, share(terms.literacy_impact), 15);
	// No heading is wanted, since the line above already names the modifier. The indentation of 30
	// puts the sources one step below that line.
	national_breakdown(state, layout, at, nm::literacy_con_impact, 30, false);
	text::add_line_with_variable(state, layout, "pop_con_8", variable::x, two(d.con_literacy), 15);
	text::add_line_with_variable(state, layout, "pop_con_9", variable::x, share(c.pop.literacy[pop]), 15);
	// The colonial factor belongs to the literacy term and is listed only for a colonial province,
	// as it is left out elsewhere.
	if(colonial)
		text::add_line_with_variable(state, layout, "pop_con_10", variable::x, two(d.con_colonial_factor), 15);
	text::add_key_name_line(state, layout, "pop_con_11", 15);
	signed_line(state, layout, "pop_con_12", terms.local, two(terms.local), true);
	province_breakdown(state, layout, at, pm::pop_consciousness_modifier, 15, false);
	signed_line(state, layout, "pop_con_13", terms.global, two(terms.global), true);
	national_breakdown(state, layout, at, nm::global_pop_consciousness_modifier, 15, false);
	// The core modifier is shown only outside colonies and the non-accepted one only for pops of
	// other cultures, so a non-accepted pop in a non-colonial province gets both lines.
	if(!colonial) {
		signed_line(state, layout, "pop_con_14", terms.core, two(terms.core), true);
		national_breakdown(state, layout, at, nm::core_pop_consciousness_modifier, 15, false);
	}
	if(!at.accepted(state)) {
		signed_line(state, layout, "pop_con_15", terms.non_accepted, two(terms.non_accepted), true);
		national_breakdown(state, layout, at, nm::non_accepted_pop_consciousness_modifier, 15, false);
	}
	// The decay shown is one hundredth of the present consciousness, not of the change: a pop at
	// 5.0 shows 0.050.
	text::add_line_with_variable(state, layout, "bramo_con_decay_description", variable::x,
		three(c.pop.consciousness[pop] * 0.01f));
}

void describe_militancy(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	auto const& d = state.defines;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	auto const terms = demographics::militancy_terms_of(state, pop);
	bool const colonial = at.colonial(state);
	// Having and lacking everyday goods are two terms of the rule but one line for the player, so
	// they are added first and the sign of the sum picks the colour.
	float const everyday = terms.everyday_has + terms.everyday_lack;
	float const change = demographics::militancy_change(state, pop);

	// Rising militancy is bad for the owner, so the signed lines in this function pass false and a
	// positive value is red.
	signed_line(state, layout, "pop_mil_1", change, two(change), false);
	empty_line(state, layout);
	text::add_key_name_line(state, layout, "pop_mil_2");
	text::add_line_with_variable(state, layout, "pop_mil_3", variable::x, two(terms.life));
	signed_line(state, layout, "pop_mil_4", everyday, two(everyday), false);
	text::add_line_with_variable(state, layout, "pop_mil_5", variable::x, two(terms.luxury));
	text::add_line_with_variable(state, layout, "pop_mil_6", variable::x, two(terms.ideology));
	text::add_line_with_variable(state, layout, "pop_mil_7", variable::x, two(terms.ruling_party));
	text::add_line_with_variable(state, layout, "pop_mil_8", variable::x, two(terms.reform));
	signed_line(state, layout, "pop_mil_9", terms.local, two(terms.local), false);
	province_breakdown(state, layout, at, pm::pop_militancy_modifier, 15, false);
	signed_line(state, layout, "pop_mil_10", terms.global, two(terms.global), false);
	national_breakdown(state, layout, at, nm::global_pop_militancy_modifier, 15, false);
	if(!colonial) {
		signed_line(state, layout, "pop_mil_11", terms.core, two(terms.core), false);
		national_breakdown(state, layout, at, nm::core_pop_militancy_modifier, 15, false);
	}
	if(!at.accepted(state)) {
		// Shows the term together with the define and the scale behind it, so the player can see
		// why it differs from the plain define.
		text::add_line_with_three_variables(state, layout, "pop_mil_12", variable::val, two(terms.non_accepted), variable::x,
			two(d.mil_non_accepted), variable::y, share(terms.non_accepted_scale));
		national_breakdown(state, layout, at, nm::non_accepted_pop_militancy_modifier, 15, false);
	}
	// Left out at zero, unlike most terms above, so a pop without war exhaustion has no line for
	// it.
	if(terms.war_exhaustion > 0.0f)
		text::add_line_with_variable(state, layout, "pop_mil_13", variable::val, three(terms.war_exhaustion));
	{
		// Written by hand because signed_line counts 0 as positive and would show a red "+" for a
		// pop with no overseas term. Here exactly 0 is green and has no sign.
		auto box = text::open_layout_box(layout, 0);
		text::add_key_name_text_to_box(state, layout, box, "bramo_overseas_mil_description");
		text::add_space_to_box(state, layout, box);
		if(terms.overseas > 0.0f) {
			text::add_string_to_box(state, layout, box, std::string("+"), text::text_colour::red);
			text::add_substitution_to_box(state, layout, box, two(terms.overseas), text::text_colour::red);
		} else {
			text::add_substitution_to_box(state, layout, box, two(terms.overseas), text::text_colour::green);
		}
		layout.close_box(box);
	}
	// One hundredth of the present militancy: a pop at 3.0 shows 0.030.
	text::add_line_with_variable(state, layout, "bramo_mil_decay_description", variable::x, three(c.pop.militancy[pop] * 0.01f));
}

void describe_literacy(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	auto const& d = state.defines;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	float const clergy_share = demographics::clergy_share(state, at.location);
	// The stored education setting is in hundredths and is scaled by the nation's overall spending
	// level: 60 with a level of 0.5 gives 0.30. Without an owner the spending is 0 and no nation
	// is read.
	float const spending =
		at.owner ? float(c.nation.education_spending[at.owner]) / 100.0f * c.nation.spending_level[at.owner] : 0.0f;
	float const change = demographics::literacy_change(state, pop);
	signed_line(state, layout, "pop_lit_1", change, three(change), true);
	empty_line(state, layout);
	text::add_key_name_line(state, layout, "pop_lit_2");
	// Pairs the clergy's share of the province with the factor the rule derives from it. Both
	// start from the same clergy_share, so the two numbers match.
	text::add_line_with_two_variables(state, layout, "pop_lit_3", variable::val, share(clergy_share), variable::x,
		two(demographics::literacy_clergy_factor(state, clergy_share)));
	text::add_line_with_variable(state, layout, "pop_lit_4", variable::x, two(spending));
	text::add_line_with_variable(state, layout, "pop_lit_5", variable::x, share(1.0f + at.national(state, nm::education_efficiency)));
	national_breakdown(state, layout, at, nm::education_efficiency, 15, false);
	// A second education modifier with a similar name, separate from the one above: each is shown
	// as its own multiplier and has its own list of sources.
	text::add_line_with_variable(state, layout, "pop_lit_6", variable::x,
		share(1.0f + at.national(state, nm::education_efficiency_modifier)));
	national_breakdown(state, layout, at, nm::education_efficiency_modifier, 15, false);
	text::add_line_with_variable(state, layout, "pop_lit_7", variable::x, two(d.literacy_change_speed));
	text::add_key_name_line(state, layout, "pop_lit_8");
}

void describe_growth(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	auto const& d = state.defines;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	float const per_person = demographics::growth_per_person(state, pop);
	// The sign and colour come from the rate per person and the text from the head count: 0.0002
	// for 30000 people gives 6 and shows "+6". A growth of less than one person is cut to 0 but
	// keeps the sign of its rate.
	signed_line(state, layout, "pop_growth_1", per_person, whole(per_person * c.pop.size[pop]), true);
	empty_line(state, layout);
	// Slaves still get the headline, then one line in place of the factors.
	if(at.is_slave(state)) {
		text::add_key_name_line(state, layout, "pop_growth_2");
		return;
	}
	auto const terms = demographics::growth_terms_of(state, pop);
	float const rating = terms.life_rating;
	float const bonus = terms.rating_bonus;
	float const needs = terms.needs;
	text::add_key_name_line(state, layout, "pop_growth_3");
	// Heads the first group: the lines down to "pop_growth_9" are indented beneath it because they
	// explain this part. The local and national modifiers after them stand at the outer level
	// again.
	text::add_line_with_variable(state, layout, "pop_growth_4", variable::x, three(terms.needs_part()));
	text::add_line_with_variable(state, layout, "pop_growth_5", variable::x, three(bonus), 15);
	// Sits at 30, one step below the bonus it explains, with the province's rating next to the
	// minimum it is measured against and the bonus define.
	text::add_line_with_three_variables(state, layout, "pop_growth_6", variable::x, one(rating), variable::y,
		one(d.min_life_rating_for_growth), variable::val, three(d.life_rating_growth_bonus), 30);
	text::add_line_with_variable(state, layout, "pop_growth_7", variable::x, three(d.base_popgrowth), 30);
	// The needs value is what the rule works with; the pop's actual satisfaction and the
	// starvation limit stand beside it to show where it comes from.
	text::add_line_with_three_variables(state, layout, "pop_growth_8", variable::x, two(needs), variable::y,
		two(c.pop.life_needs_satisfaction[pop]), variable::val, two(d.life_need_starvation_limit), 15);
	text::add_key_name_line(state, layout, "pop_growth_9", 15);
	text::add_line_with_variable(state, layout, "pop_growth_10", variable::x, three(terms.local));
	province_breakdown(state, layout, at, pm::population_growth, 15, false);
	text::add_line_with_variable(state, layout, "pop_growth_11", variable::x, three(terms.national));
	national_breakdown(state, layout, at, nm::pop_growth, 15, false);
}

void describe_assimilation(sys::state& state, text::layout_base& layout, dcon::pop_id pop) {
	auto const& c = state.container;
	if(!c.pop_is_valid(pop))
		return;
	pop_place const at(state, pop);
	auto const key = state.culture_definitions.assimilation_chance;
	float const raw = demographics::pop_chance(state, key, pop);
	text::add_line_with_variable(state, layout, "pop_assim_1", variable::x,
		whole(std::max(0.0f, demographics::assimilation_amount(state, pop, raw))));
	// The amount is already written at this point, so a pop barred by one of the tests below still
	// has its headline, followed by the first reason that applies.
	empty_line(state, layout);
	auto stop = [&](std::string_view k) { text::add_key_name_line(state, layout, k); };
	if(at.is_slave(state))
		return stop("pop_assim_2");
	if(at.accepted(state))
		return stop("pop_assim_3");
	if(at.colonial(state))
		return stop("pop_assim_4");
	if(provinces::is_overseas(state, at.location))
		return stop("pop_assim_5");
	text::add_key_name_line(state, layout, "pop_assim_6");
	text::add_line_with_variable(state, layout, "pop_assim_7", variable::x, three(state.defines.assimilation_scale));
	text::add_line_with_variable(state, layout, "pop_assim_8", variable::x,
		two(1.0f + at.national(state, nm::global_assimilation_rate)));
	national_breakdown(state, layout, at, nm::global_assimilation_rate, 15, true);
	text::add_line_with_variable(state, layout, "pop_assim_9", variable::x, two(1.0f + at.provincial(state, pm::assimilation_rate)));
	province_breakdown(state, layout, at, pm::assimilation_rate, 15, true);
	// Unlike the tests above, this one does not end the text: it adds a line and the remaining
	// factors still follow.
	if(!at.overseas_group(state))
		text::add_key_name_line(state, layout, "pop_assim_10");
	// Each core in the province held by an identity with the pop's own culture as its primary one
	// divides the factor by 100. One such core gives 0.01 and two give 0.0001, which three places
	// show as zero. With no matching core it stays 1 and its line is left out.
	float cores = 1.0f;
	bool any_core = false;
	auto const culture = c.pop.culture[pop];
	for(auto core : c.core_of_province(at.location)) {
		any_core = true;
		if(c.national_identity.primary_culture[c.core.identity[core]] == culture)
			cores /= 100.0f;
	}
	if(any_core && cores < 1.0f)
		text::add_line_with_variable(state, layout, "pop_assim_11", variable::x, three(cores));
	// Floored for display only, as the amount in the headline was computed from the raw value. The
	// modifiers listed after it explain this chance.
	text::add_line_with_variable(state, layout, "pop_assim_12", variable::x, three(std::max(0.0f, raw)));
	chance_text(state, layout, key, pop);
}

} // namespace ui
