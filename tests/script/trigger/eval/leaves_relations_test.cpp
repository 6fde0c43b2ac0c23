// Condition codes 279 to 562: every code agrees across the six tables on a world that fills what
// these codes read (alliances, debts, movements, the crisis, influence, buildings...), and the
// scalar answers match hand-computed values at the edges that matter.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace trigger_eval_leaves_relations_test {

namespace {

namespace tc = trigger::codes;

using eval_test::nth;
using dcon::nation_id;

// The day number 24190. The date rows written in this file are offsets from it, so it has to equal
// the current date of the shared world. If the two drift apart, the dates test fails at its
// one-day edges.
constexpr int32_t today = 365 * 66 + 100;

// Splits the bit pattern of a float into the two 16-bit words a node carries, low word first. For
// 0.5f the pattern is 0x3F000000, so lo gives 0 and hi gives 0x3F00. Going through the bits keeps
// NaN and -1.0 exact.
uint16_t lo(float v) { return uint16_t(std::bit_cast<uint32_t>(v) & 0xFFFF); }
uint16_t hi(float v) { return uint16_t(std::bit_cast<uint32_t>(v) >> 16); }

// The shared test world plus what codes 279 to 562 read. Rows named in the scalar table are set
// explicitly; the rest comes from a fixed seed.
std::unique_ptr<sys::state> make_world() {
	// Starts from the shared world, whose nations, provinces, states and pops must already exist,
	// because the code below mostly overwrites their fields.
	auto ws = eval_test::make_world();
	auto& c = ws->container;
	// One generator feeds all the fills below, so its values depend on the order of the calls.
	// Adding, removing or moving a draw changes everything drawn after it. Some draws are also
	// conditional, so the number used varies with earlier results.
	eval_test::sequence r{0x2545F4914F6CDD1Dull};
	// nth counts from 0, while a payload word or raw id holds the index plus one, with 0 for the
	// empty id. Identity 4 therefore goes into a node as 5.
	auto const n = [](int32_t i) { return nth<nation_id>(i); };

	// Politics: two ideologies, a political and a social issue with three options, two parties.
	for(int i = 0; i < 2; ++i)
		(void)c.create_ideology();
	// These rows must exist before size_all_arrays below, since ideologies and issue options are
	// among the keys that decide how wide the keyed arrays become.
	for(int i = 0; i < 2; ++i)
		(void)c.create_issue();
	for(int i = 0; i < 3; ++i)
		(void)c.create_issue_option();
	// Type 1 is read as political and type 2 as social. Option 0 belongs to the political issue
	// and options 1 and 2 to the social one, and the movements further down depend on this split.
	c.issue.issue_type[nth<dcon::issue_id>(0)] = 1;
	c.issue.issue_type[nth<dcon::issue_id>(1)] = 2;
	c.issue_option.parent_issue[nth<dcon::issue_option_id>(0)] = nth<dcon::issue_id>(0);
	c.issue_option.parent_issue[nth<dcon::issue_option_id>(1)] = nth<dcon::issue_id>(1);
	c.issue_option.parent_issue[nth<dcon::issue_option_id>(2)] = nth<dcon::issue_id>(1);
	// Nation 0 gets a party with ideology 1 and nation 2 a party whose ideology stays empty, so
	// agree_with_ruling_party can be tested both with a share to look up and with none.
	auto const party = c.create_political_party();
	c.political_party.ideology[party] = nth<dcon::ideology_id>(1);
	auto const no_ideology_party = c.create_political_party();
	c.nation.ruling_party[n(0)] = party;
	c.nation.ruling_party[n(2)] = no_ideology_party;
	// Two names give the variables array two keys, which the nation loop fills as keys 1 and 2.
	// They have to be registered before the arrays are sized.
	for(auto name : {"var_a", "var_b"})
		ws->national_definitions.variable_names.push_back(ws->add_key_win1252(name));
	// The new rows widen the keyed arrays as the builder would (rows already filled keep their values).
	dcon::size_all_arrays(*ws);

	// Every demographic row for the new layout (the shared world filled the old one).
	uint32_t const keys = demographics::size(*ws);
	// Keys start at 1, and row i is stored in slot i + 1. Each key is drawn on its own, so a total
	// is not the sum of its parts. Cases that need consistent figures set both the total and the
	// parts themselves.
	for(uint32_t k = 1; k <= keys; ++k)
		for(int32_t i = 0; i < 16; ++i) {
			c.nation.demographics.values(k)[i + 1] = r.value() * 100.0f;
			c.state_instance.demographics.values(k)[i + 1] = r.value() * 100.0f;
			c.province.demographics.values(k)[i + 1] = r.value() * 100.0f;
		}

	for(int32_t i = 0; i < eval_test::nation_count; ++i) {
		auto const x = n(i);
		c.nation.is_mobilized.set(x, r.chance(50));
		c.nation.is_civilized.set(x, r.chance(50));
		c.nation.is_colonial_nation.set(x, r.chance(50));
		c.nation.is_bankrupt.set(x, r.chance(50));
		c.nation.constructing_cb_is_discovered.set(x, r.chance(50));
		// Spending and taxes are signed bytes and take negative values here, so a vector form that
		// widened them without their sign would disagree with the scalar form.
		c.nation.administrative_spending[x] = int8_t(r.below(200) - 100);
		c.nation.education_spending[x] = int8_t(r.below(200) - 100);
		c.nation.military_spending[x] = int8_t(r.below(200) - 100);
		c.nation.social_spending[x] = int8_t(r.below(200) - 100);
		c.nation.rich_tax[x] = int8_t(r.below(200) - 100);
		c.nation.middle_tax[x] = int8_t(r.below(200) - 100);
		c.nation.poor_tax[x] = int8_t(r.below(200) - 100);
		c.nation.spending_level[x] = r.value();
		c.nation.total_ports[x] = uint16_t(r.below(4));
		// The scores are multiples of 20000 up to 60000. Those from 40000 up do not fit a signed
		// 16-bit number, which exposes a form that compares them as signed.
		c.nation.industrial_score[x] = uint16_t(r.below(4) * 20000);
		c.nation.military_score[x] = uint16_t(r.below(3));
		c.nation.occupied_count[x] = uint16_t(r.below(3));
		// Vassals and substates are drawn separately, so there can be more substates than vassals.
		// The difference then goes negative, and all forms must agree on that too.
		c.nation.vassals_count[x] = uint16_t(r.below(5));
		c.nation.substates_count[x] = uint16_t(r.below(5));
		c.nation.owned_state_count[x] = uint16_t(r.below(3));
		c.nation.active_regiments[x] = uint16_t(r.below(3));
		c.nation.revanchism[x] = r.value();
		c.nation.constructing_cb_progress[x] = r.value();
		// About half the nations get no target, so codes that look up the target must also deal
		// with the empty id.
		c.nation.constructing_cb_target[x] = r.chance(50) ? n(r.below(eval_test::nation_count)) : nation_id{};
		// The raw value runs from 0 to 2, and 0 is the empty id. The religion, culture, issue and
		// ideology fields below follow the same pattern, so missing values turn up among the real
		// ones.
		c.nation.constructing_cb_type[x] = dcon::cb_type_id(uint8_t(r.below(3)));
		c.nation.national_value[x] = dcon::modifier_id(uint16_t(r.below(3)));
		c.nation.dominant_religion[x] = dcon::religion_id(uint8_t(r.below(3)));
		c.nation.dominant_culture[x] = dcon::culture_id(uint16_t(r.below(3)));
		c.nation.dominant_issue_option[x] = dcon::issue_option_id(uint16_t(r.below(3)));
		c.nation.dominant_ideology[x] = dcon::ideology_id(uint8_t(r.below(3)));
		c.nation.non_colonial_population[x] = r.value() * 1000.0f;
		for(uint32_t k = 1; k <= sys::national_mod_offset_count; ++k)
			c.nation.modifier_values.values(k)[x.value] = r.value();
		for(uint32_t k = 1; k <= 2; ++k)
			c.nation.variables.values(k)[x.value] = r.value() * 10.0f;
		for(uint32_t k = 1; k <= c.ideology_size(); ++k)
			c.nation.upper_house.values(k)[x.value] = float(r.below(60));
		// Maximum levels go up to 3, while the province loop draws actual levels up to 2.
		// Provinces therefore fall on both sides of having room to build.
		for(uint32_t k = 1; k <= economy::max_building_types; ++k)
			c.nation.max_building_level.values(k)[x.value] = uint8_t(r.below(4));
		// Losses lie up to 4000 days back, on both sides of the limit between 1825 and 1826 days
		// that the dates test pins down.
		c.nation.last_war_loss[x] = sys::date(uint32_t(r.chance(50) ? today - r.below(4000) : 0));
		// When set, the election ends yesterday, today or tomorrow, so the lanes straddle the
		// strict comparison with the current date. disarmed_until below is drawn the same way.
		c.nation.election_ends[x] = sys::date(uint32_t(r.chance(50) ? today + r.below(3) - 1 : 0));
		c.nation.disarmed_until[x] = sys::date(uint32_t(r.chance(50) ? today + r.below(3) - 1 : 0));
	}
	for(int32_t s = 0; s < eval_test::state_count; ++s) {
		auto const x = nth<dcon::state_instance_id>(s);
		c.state_instance.dominant_religion[x] = dcon::religion_id(uint8_t(r.below(3)));
		c.state_instance.dominant_culture[x] = dcon::culture_id(uint16_t(r.below(3)));
		c.state_instance.dominant_issue_option[x] = dcon::issue_option_id(uint16_t(r.below(3)));
		c.state_instance.dominant_ideology[x] = dcon::ideology_id(uint8_t(r.below(3)));
		c.state_instance.flashpoint_tension[x] = r.value();
	}
	for(int32_t p = 0; p < eval_test::province_count; ++p) {
		auto const x = nth<dcon::province_id>(p);
		c.province.is_colonial.set(x, r.chance(50));
		c.province.crime[x] = dcon::crime_id(uint8_t(r.below(3)));
		c.province.rgo[x] = dcon::commodity_id(uint8_t(r.below(4)));
		c.province.dominant_religion[x] = dcon::religion_id(uint8_t(r.below(3)));
		c.province.dominant_culture[x] = dcon::culture_id(uint16_t(r.below(3)));
		c.province.dominant_issue_option[x] = dcon::issue_option_id(uint16_t(r.below(3)));
		c.province.dominant_ideology[x] = dcon::ideology_id(uint8_t(r.below(3)));
		// Up to 59 days ago, so the one-word payload 40 from payloads_of separates recent
		// provinces from older ones.
		c.province.last_immigration[x] = sys::date(uint32_t(today - r.below(60)));
		c.province.last_control_change[x] = sys::date(uint32_t(today - r.below(60)));
		// Loyalty can be as low as -10, which the payload word 0xFFF6 equals when read as signed.
		for(uint32_t k = 1; k <= c.ideology_size(); ++k)
			c.province.party_loyalty.values(k)[x.value] = float(r.below(40) - 10);
		for(uint32_t k = 1; k <= economy::max_building_types; ++k)
			c.province.building_level.values(k)[x.value] = uint8_t(r.below(3));
		// Provincial modifiers are 0 or 1, so a minimum-level modifier added to a building level
		// shifts it by a whole level or not at all.
		for(uint32_t k = 1; k <= sys::provincial_mod_offset_count; ++k)
			c.province.modifier_values.values(k)[x.value] = float(r.below(2));
	}
	for(int32_t q = 0; q < eval_test::pop_count; ++q) {
		auto const x = nth<dcon::pop_id>(q);
		c.pop.militancy[x] = r.value();
		c.pop.consciousness[x] = r.value();
		c.pop.literacy[x] = r.value();
		c.pop.life_needs_satisfaction[x] = r.value();
		c.pop.everyday_needs_satisfaction[x] = r.value();
		c.pop.luxury_needs_satisfaction[x] = r.value();
		c.pop.dominant_issue_option[x] = dcon::issue_option_id(uint16_t(r.below(3)));
		c.pop.dominant_ideology[x] = dcon::ideology_id(uint8_t(r.below(3)));
		for(uint32_t k = 1; k <= c.pop.demographics.key_count(); ++k)
			c.pop.demographics.values(k)[x.value] = r.value();
	}
	// A pop of no type and of no culture.
	c.pop.poptype[nth<dcon::pop_id>(5)] = dcon::pop_type_id{};
	// Pops 5 and 6 both fall in the this block that starts at 4, so the forms with a contiguous
	// this meet empty ids in the middle of a vector. The scalar cases also use them as the this
	// pop.
	c.pop.culture[nth<dcon::pop_id>(6)] = dcon::culture_id{};

	// Relations: 0 and 1 allied, 2 and 3 not; debts of 1 to 0 (0.2) and of 3 to 2 (exactly 0.1);
	// an investment in 4; influence of 0 over 1 one way only.
	auto const allies = c.create_diplomatic_relation(n(0), n(1));
	// Overwritten after the random fill on purpose: the rows from here to the end of the function
	// are the ones the scalar cases name, so no later draw may touch them.
	c.diplomatic_relation.are_allied.set(allies, true);
	c.diplomatic_relation.value[allies] = 50.0f;
	// Created with 3 first and read by a case as 2 against 3, so a lookup that depended on the
	// order of the pair would miss the row.
	c.diplomatic_relation.value[c.create_diplomatic_relation(n(3), n(2))] = -20.0f;
	// The creditor comes first and the debtor second. in_default is asked with the debtor as
	// primary, so primary 1 with from 0 holds, and the reverse does not.
	c.unilateral_relationship.owns_debt_of[c.create_unilateral_relationship(n(0), n(1))] = 0.2f;
	// The debt sits exactly on the threshold, where in_default must still be false. A change from
	// a strict to a non-strict comparison would show up here.
	c.unilateral_relationship.owns_debt_of[c.create_unilateral_relationship(n(2), n(3))] = 0.1f;
	c.unilateral_relationship.foreign_investment[c.create_unilateral_relationship(n(4), n(0))] = 5.0f;
	// A row whose investment is 0 tells having a row apart from having an investment:
	// can_nationalize must be false for nation 5 and true for nation 4.
	c.unilateral_relationship.foreign_investment[c.create_unilateral_relationship(n(5), n(0))] = 0.0f;
	// A debt counts as a default only while the debtor is bankrupt, so the random flags of nations
	// 1 and 3 are forced on. With nation 3 bankrupt, its false answer can come only from the size
	// of the debt.
	c.nation.is_bankrupt.set(n(1), true);
	c.nation.is_bankrupt.set(n(3), true);
	// The influenced nation comes first and the great power second. This looks up an existing row,
	// so the shared world must already hold the pair, and nothing is written for the opposite
	// direction.
	c.gp_relationship.influence[c.find_gp_relationship(n(1), n(0))] = 40.0f;

	// Movements of nation 0: social (0.3), political (0.5) and one without an issue (0.9).
	float const supports[3] = {0.3f, 0.5f, 0.9f};
	// Indexes into the issue options: 1 is social, 0 is political and -1 gives the empty id. The
	// movement without an issue has the largest support, so a code that skipped the issue type
	// check would pick up 0.9 and be noticed.
	int32_t const options[3] = {1, 0, -1};
	for(int i = 0; i < 3; ++i) {
		auto const m = c.create_movement();
		c.movement_set_nation(m, n(0));
		c.movement.pop_support[m] = supports[i];
		c.movement.associated_issue_option[m] = nth<dcon::issue_option_id>(options[i]);
		// Pops 0, 1 and 2 join the social, political and issueless movements in that order, which
		// the pop movement cases rely on.
		c.pop_set_movement(nth<dcon::pop_id>(i), m);
	}
	// Movement strength is divided by this number: 0.3 / 1000 for the social movement of nation 0.
	// Nation 1 gets 0 people and has no movement here, so 0 / 0 gives NaN. Both lines must follow
	// the nation loop, which fills the field at random.
	c.nation.non_colonial_population[n(0)] = 1000.0f;
	c.nation.non_colonial_population[n(1)] = 0.0f;

	// Factories: one in province 2 (state 1), a construction in state 3.
	c.factory_set_province(c.create_factory(), nth<dcon::province_id>(2));
	(void)c.create_state_building_construction(nth<dcon::state_instance_id>(3), n(3));

	// Flag id 1 reads the first entry, so payload 1 is true and payload 2 is false. Payload 0 is
	// the empty id, and 9 lies past the end of the list.
	ws->national_definitions.global_flag_variables = {true, false};
	ws->military_definitions.great_wars_enabled = 1;
	// Identity 1 is the one nation 1 goes by, which makes is_releasable_vassal false when from is
	// nation 1.
	c.national_identity.is_not_releasable.set(nth<dcon::national_identity_id>(1), true);
	ws->crisis_state.type = 2;
	// Equal to the 40.0 among the float payloads, so a float code that reads the temperature is
	// also tested at exact equality.
	ws->crisis_state.temperature = 40.0f;
	// The order matters: the empty record ends the list for readers. Nation 2 stands before it and
	// counts as involved, while nation 3 stands after it and does not.
	for(auto x : {n(0), n(2), nation_id{}, n(3)}) {
		ws->crisis_state.participants.emplace_back();
		ws->crisis_state.participants.back().id = x;
	}
	return ws;
}

// ---- cross-form agreement ----

std::vector<int32_t> const single_primaries = {-1, 0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 17};
// Slots used as the same this in all four lanes, with -1 as the empty slot. As a pop, slot 5 is
// the one without a type.
std::vector<int32_t> const single_thises = {-1, 0, 2, 5};
std::vector<int32_t> const froms = {-1, 0, 1, 3};
// Each number is the first slot of four neighbours, so 8 stands for 8, 9, 10 and 11. The starts
// are multiples of the vector width of four.
std::vector<int32_t> const primary_blocks = {0, 4, 8, 12, 16};
std::vector<int32_t> const this_blocks = {0, 4};
// Lane mixes that a contiguous load cannot produce: all lanes empty, neighbours in order, repeated
// slots, empty lanes beside filled ones, and scattered slots.
std::vector<ve::int_vector> const gathered_primaries = {ve::int_vector(-1, -1, -1, -1), ve::int_vector(0, 1, 2, 3),
	ve::int_vector(3, 3, 0, -1), ve::int_vector(5, -1, 2, 2), ve::int_vector(7, 11, 4, 9), ve::int_vector(13, 0, 17, 6)};

// Compares the five vector forms of a node with its scalar form. check picks the slots and calls
// each form; expect compares the result lane by lane and counts the differences. It borrows the
// world, which must outlive it.
struct checker {
	sys::state const& ws;
	int failures = 0;

	// p and t list the slots each lane stood for, so the scalar form can be asked the same
	// question lane by lane. from is a single value shared by the whole vector in all the forms.
	void expect(std::vector<uint16_t> const& node, char const* form, ve::vbitfield_type got, int32_t const (&p)[4],
		int32_t const (&t)[4], int32_t f) {
		for(int k = 0; k < 4; ++k) {
			// The scalar answer serves as the reference, so this test shows agreement and not
			// correctness. The scalar_edges cases check the scalar form itself against
			// hand-computed answers.
			bool const want = trigger::scalar_trigger_functions[node[0] & trigger::code_mask](node.data(), ws, p[k], t[k], f);
			// The increment runs only on a mismatch, and it keeps running past the limit. With 30
			// mismatches, 25 messages are printed and failures still ends at 30.
			if(got[k] != want && ++failures <= 25) {
				std::ostringstream o;
				// Slots are written in decimal and the node words after them in hex. The hex
				// setting stays on a stream once set, so each message uses a new stream.
				o << form << " lane " << k << " (p " << p[k] << ", this " << t[k] << ", from " << f << ") node";
				for(auto w : node)
					o << ' ' << std::hex << w;
				ADD_FAILURE() << o.str();
			}
		}
	}
	// Runs one node over all the slot lists. For each from that is 10 contiguous calls, 12 x (2 +
	// 4) with a single primary and 6 x (4 + 2) gathered, 118 in total. Four froms of four lanes
	// each make 1888 comparisons per node.
	void check(std::vector<uint16_t> const& node) {
		uint16_t const* n = node.data();
		// The mask leaves the bare code as the table index. The functions still receive the whole
		// first word through n, because it also holds the association.
		auto const c = n[0] & trigger::code_mask;
		for(int32_t f : froms) {
			for(int32_t pb : primary_blocks)
				for(int32_t tb : this_blocks)
					expect(node, "contiguous",
						trigger::contiguous_trigger_functions[c](n, ws, trigger::contiguous_slots(pb),
							trigger::contiguous_slots(tb), f),
						{pb, pb + 1, pb + 2, pb + 3}, {tb, tb + 1, tb + 2, tb + 3}, f);
			// One primary is repeated in all four lanes. The list includes -1, so each code must
			// also give an answer for an empty primary slot.
			for(int32_t p : single_primaries) {
				for(int32_t tb : this_blocks)
					expect(node, "contiguous_this",
						trigger::contiguous_this_trigger_functions[c](n, ws, p, trigger::contiguous_slots(tb), f),
						{p, p, p, p}, {tb, tb + 1, tb + 2, tb + 3}, f);
				for(int32_t t : single_thises)
					expect(node, "broadcast", trigger::broadcast_trigger_functions[c](n, ws, p, t, f), {p, p, p, p},
						{t, t, t, t}, f);
			}
			for(auto const& g : gathered_primaries) {
				// The lanes are copied into plain integers so that expect can pass each one to the
				// scalar form.
				int32_t const p[4] = {g[0], g[1], g[2], g[3]};
				for(int32_t t : single_thises)
					expect(node, "gathered",
						trigger::gathered_trigger_functions[c](n, ws, trigger::gathered_slots(g), t, f), p, {t, t, t, t}, f);
				for(int32_t tb : this_blocks)
					expect(node, "gathered_contiguous_this",
						trigger::gathered_contiguous_this_trigger_functions[c](n, ws, trigger::gathered_slots(g),
							trigger::contiguous_slots(tb), f),
						p, {tb, tb + 1, tb + 2, tb + 3}, f);
			}
		}
	}
};

// Payloads by the layout of each code of the range.
std::vector<std::vector<uint16_t>> payloads_of(uint16_t code) {
	std::vector<float> const floats = {0.0f, 0.3f, 0.5f, 1.0f, -1.0f, 40.0f, std::nanf("")};
	// Pairs each float with each tail word and puts the float's two words first. The tail 0xFFFF
	// means no tail, so it cannot serve as a real one. {0xFFFF} gives 7 payloads of two words, and
	// {0, 1, 2, 3} gives 28 of three words.
	auto float_words = [&](std::vector<uint16_t> tail_values) {
		std::vector<std::vector<uint16_t>> r;
		for(float v : floats)
			for(auto w : tail_values) {
				r.push_back({lo(v), hi(v)});
				if(w != 0xFFFF)
					r.back().push_back(w);
			}
		return r;
	};
	// Raw tag ids: 0 is the empty id and 5 is a tag that no nation holds, so tag codes are also
	// tried where there is no nation to find.
	std::vector<uint16_t> const identities = {0, 1, 2, 3, 5, 6};
	// data_sizes gives the number of payload words after the code word. A payload of the wrong
	// length would make the functions read past the end of the node.
	switch(trigger::data_sizes[code]) {
	case 0:
		// One payload that is empty, not an empty list. With no payload at all, the loop in the
		// test would skip these codes without a word.
		return {{}};
	case 1:
		if(code == tc::alliance_with_tag_nation || code == tc::in_default_tag_nation || code == tc::constructing_cb_tag_nation || code == tc::is_our_vassal_tag_nation || code == tc::substate_of_tag_nation || code == tc::is_sphere_leader_of_tag_nation) {
			std::vector<std::vector<uint16_t>> r;
			for(auto w : identities)
				r.push_back({w});
			return r;
		}
		// 0xFF9C is -100 as a signed word and 65436 as an unsigned one, and its low byte alone is
		// 156. Forms that disagree on how to read the word give different answers for it.
		return {{0}, {1}, {2}, {3}, {40}, {0xFF9C}};
	case 2:
		if(code == tc::diplomatic_influence_tag_nation || code == tc::relation_tag_nation) {
			std::vector<std::vector<uint16_t>> r;
			// 40 and 50 are the influence and the alliance relation set in make_world, and 0xFFEC
			// is -20, the relation of nations 2 and 3. Four values times six tags give 24
			// payloads.
			for(uint16_t v : {uint16_t(0), uint16_t(40), uint16_t(50), uint16_t(0xFFEC)})
				for(auto w : identities)
					r.push_back({v, w});
			return r;
		}
		if(code == tc::party_loyalty_from_province || code == tc::party_loyalty_province_from_nation)
			return {{0, 1}, {10, 1}, {0xFFF6, 2}, {5, 0}, {20, 2}};
		return float_words({0xFFFF});
	default:
		// The range test relies on these codes being numbered without a gap. Their bound is a
		// whole number in the middle word, so float payloads would not fit them.
		if(code >= tc::party_loyalty_nation_province_id && code <= tc::party_loyalty_from_province_province_id)
			return {{1, 0, 1}, {3, 10, 2}, {2, 0xFFF6, 1}, {0, 5, 0}};
		return float_words({0, 1, 2, 3});
	}
}

// One world serves the whole suite. That works because the checker holds it as const and the test
// never changes it.
class leaves_relations : public ::testing::Test {
protected:
	// release hands the world to a raw pointer, so TearDownTestSuite has to delete it.
	static void SetUpTestSuite() { world = make_world().release(); }
	static void TearDownTestSuite() {
		delete world;
		world = nullptr;
	}
	static sys::state* world;
};
sys::state* leaves_relations::world = nullptr;

// Covers 284 codes, each with its payloads and eight association values. A newly defined code
// needs a payload of the right length in payloads_of before it can be added to the range.
TEST_F(leaves_relations, every_code_of_the_range_agrees_with_its_scalar_form_in_every_lane) {
	checker ch{*world};
	for(uint16_t code = 279; code <= 562; ++code) {
		// Stops the test at once, because a code without a definition has no valid table entry or
		// payload size to go on with.
		ASSERT_TRUE(trigger::code_is_defined(code)) << code;
		for(auto const& payload : payloads_of(code))
			for(uint16_t assoc = 0; assoc < 8; ++assoc) {
				// The association sits in bits 12 to 14, so code 279 with association 3 becomes
				// 0x3117. An empty payload also sets the no_payload bit in the same word.
				std::vector<uint16_t> node{uint16_t(code | (assoc << 12) | (payload.empty() ? trigger::no_payload : 0))};
				node.insert(node.end(), payload.begin(), payload.end());
				ch.check(node);
			}
	}
	// The printed messages stop at 25, so this check is what reports the full number of
	// mismatches.
	EXPECT_EQ(ch.failures, 0);
}

// ---- scalar answers at the edges ----

constexpr uint16_t eq = trigger::association_eq, ne = trigger::association_ne, ge = trigger::association_ge,
				   gt = trigger::association_gt, lt = trigger::association_lt;

// One question put to the scalar form, with its expected answer. what is printed on failure, so it
// should name the rule under test.
struct scalar_case {
	char const* what;
	std::vector<uint16_t> node;
	// The primary, this and from slots, counted from 0, with -1 for an empty one. Whether a number
	// means a nation, province, state or pop depends on the code.
	int32_t p, t, f;
	bool want;
	// Adjusts the case's own world before it runs.
	void (*setup)(sys::state&) = nullptr;
};

// Builds a node from an association that is already in its bit position, unlike the loop above,
// which shifts the numbers 0 to 7 itself.
std::vector<uint16_t> leaf(uint16_t code, uint16_t assoc, std::vector<uint16_t> payload = {}) {
	std::vector<uint16_t> n{uint16_t(code | assoc | (payload.empty() ? trigger::no_payload : 0))};
	n.insert(n.end(), payload.begin(), payload.end());
	return n;
}
// Puts the float before the tail words, the same layout float_words uses. An upper_house node is
// therefore the code, two float words and the ideology.
std::vector<uint16_t> leaf_f(uint16_t code, uint16_t assoc, float v, std::vector<uint16_t> tail = {}) {
	std::vector<uint16_t> payload{lo(v), hi(v)};
	payload.insert(payload.end(), tail.begin(), tail.end());
	return leaf(code, assoc, payload);
}

class scalar_edges : public ::testing::Test {
protected:
	// Each case on a fresh world, adjusted by its setup.
	// Cases without a setup share one world; the others get a fresh one each.
	static void run(std::vector<scalar_case> const& cases) {
		// Never adjusted, so a case without a setup sees exactly what make_world builds, whatever
		// cases ran before it.
		auto const shared = make_world();
		for(auto const& c : cases) {
			// Lives for one turn of the loop, so a setup cannot leak into the next case. The setup
			// is a plain function pointer, so the lambdas passed in may not capture anything.
			std::unique_ptr<sys::state> fresh;
			if(c.setup) {
				fresh = make_world();
				c.setup(*fresh);
			}
			sys::state const& ws = fresh ? *fresh : *shared;
			EXPECT_EQ(trigger::scalar_trigger_functions[c.node[0] & trigger::code_mask](c.node.data(), ws, c.p, c.t, c.f),
				c.want)
				<< c.what;
		}
	}
};

nation_id nat(int32_t i) { return nth<nation_id>(i); }

// An empty slot is compared like any other value in vassal_of: a nation without an overlord equals
// an empty from, while a vassal does not. alliance_with is the opposite, and an empty or unheld
// partner never matches.
TEST_F(scalar_edges, subjects_alliances_and_debts) {
	run({
		{"vassal_of from: no overlord against an empty from", leaf(tc::vassal_of_nation_from_nation, eq), 0, -1, -1, true},
		{"vassal_of from: a vassal against an empty from", leaf(tc::vassal_of_nation_from_nation, eq), 1, -1, -1, false},
		{"vassal_of this", leaf(tc::vassal_of_nation_this_nation, eq), 1, 0, -1, true},
		{"alliance_with from", leaf(tc::alliance_with_from_nation, eq), 1, -1, 0, true},
		{"alliance_with itself", leaf(tc::alliance_with_this_nation, eq), 0, 0, -1, false},
		{"alliance_with an empty slot", leaf(tc::alliance_with_this_nation, eq), 0, -1, -1, false},
		{"alliance_with an unheld tag (identity 4)", leaf(tc::alliance_with_tag_nation, eq, {5}), 0, -1, -1, false},
		{"in_default: bankrupt, owes 0.2", leaf(tc::in_default_from_nation, eq), 1, -1, 0, true},
		{"in_default: the creditor does not owe the debtor", leaf(tc::in_default_from_nation, eq), 0, -1, 1, false},
		{"in_default: owes exactly 0.1", leaf(tc::in_default_this_nation, eq), 3, 2, -1, false},
		{"in_default: not bankrupt", leaf(tc::in_default_from_nation, eq), 1, -1, 0, false,
			[](sys::state& s) { s.container.nation.is_bankrupt.set(nat(1), false); }},
		{"is_our_vassal tag", leaf(tc::is_our_vassal_tag_nation, eq, {2}), 0, -1, -1, true},
		{"substate_of: a vassal that is no substate", leaf(tc::substate_of_from_nation, eq), 1, -1, 0, false},
		{"substate_of: a substate of its ruler", leaf(tc::substate_of_this_nation, eq), 3, 2, -1, true},
		{"num_of_vassals_no_substates 5 - 2 = 3", leaf(tc::num_of_vassals_no_substates_nation, eq, {3}), 0, -1, -1, true,
			[](sys::state& s) {
				// Both counts are set because the seed draws them separately. The answer 3 is then
				// compared with the payload for equality.
				s.container.nation.vassals_count[nat(0)] = 5;
				s.container.nation.substates_count[nat(0)] = 2;
			}},
		{"can_nationalize: an investment of 5", leaf(tc::can_nationalize_nation, eq), 4, -1, -1, true},
		{"can_nationalize: investments of 0 only", leaf(tc::can_nationalize_nation, eq), 5, -1, -1, false},
		{"is_releasable_vassal: from's identity not releasable", leaf(tc::is_releasable_vassal_from_nation, eq), 0, -1, 1, false},
		{"is_releasable_vassal under ne", leaf(tc::is_releasable_vassal_bool_from_nation, ne), 0, -1, 1, true},
	});
}

// Each limit is tested on the day itself and one day beyond. Recent immigration with ge means
// within the payload: day -30 plus 30 reaches today, day -31 does not. province_control_days
// compares elapsed days directly, so 30 days equals 30 and is not greater. Elections and
// disarmament must end after today to count.
TEST_F(scalar_edges, dates) {
	run({
		{"lost a war 1825 days ago", leaf(tc::has_recently_lost_war_nation, eq), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.last_war_loss[nat(0)] = sys::date(uint32_t(today - 1825)); }},
		{"lost a war 1826 days ago", leaf(tc::has_recently_lost_war_nation, eq), 0, -1, -1, false,
			[](sys::state& s) { s.container.nation.last_war_loss[nat(0)] = sys::date(uint32_t(today - 1826)); }},
		{"never lost a war", leaf(tc::has_recently_lost_war_nation, eq), 0, -1, -1, false,
			[](sys::state& s) { s.container.nation.last_war_loss[nat(0)] = sys::date(); }},
		{"election ends today", leaf(tc::election_nation, eq), 0, -1, -1, false,
			[](sys::state& s) { s.container.nation.election_ends[nat(0)] = sys::date(uint32_t(today)); }},
		{"election ends tomorrow", leaf(tc::election_nation, eq), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.election_ends[nat(0)] = sys::date(uint32_t(today + 1)); }},
		{"disarmed until today", leaf(tc::is_disarmed_nation, eq), 0, -1, -1, false,
			[](sys::state& s) { s.container.nation.disarmed_until[nat(0)] = sys::date(uint32_t(today)); }},
		{"recent immigration 30 days ago, payload 30, ge", leaf(tc::has_recent_imigration_province, ge, {30}), 0, -1, -1, true,
			[](sys::state& s) { s.container.province.last_immigration[nth<dcon::province_id>(0)] = sys::date(uint32_t(today - 30)); }},
		{"recent immigration 31 days ago, payload 30, ge", leaf(tc::has_recent_imigration_province, ge, {30}), 0, -1, -1, false,
			[](sys::state& s) { s.container.province.last_immigration[nth<dcon::province_id>(0)] = sys::date(uint32_t(today - 31)); }},
		{"control changed 30 days ago, gt 30", leaf(tc::province_control_days_province, gt, {30}), 0, -1, -1, false,
			[](sys::state& s) { s.container.province.last_control_change[nth<dcon::province_id>(0)] = sys::date(uint32_t(today - 30)); }},
		{"control changed 30 days ago, eq 30", leaf(tc::province_control_days_province, eq, {30}), 0, -1, -1, true,
			[](sys::state& s) { s.container.province.last_control_change[nth<dcon::province_id>(0)] = sys::date(uint32_t(today - 30)); }},
	});
}

// Several cases fix how a stored number is scaled or read. The upper house holds percent and the
// payload a fraction, so 30 is compared as 0.30 with 0.25. Variable 7 lies beyond the two defined
// names and reads as 0.
TEST_F(scalar_edges, values_and_shares) {
	run({
		{"crime above education: 0 against -5, signed", leaf(tc::crime_higher_than_education_nation, eq), 0, -1, -1, true,
			[](sys::state& s) {
				// Read as an unsigned byte, -5 would be 251 and the answer would turn false.
				s.container.nation.administrative_spending[nat(0)] = 0;
				s.container.nation.education_spending[nat(0)] = -5;
			}},
		{"crime above education: equal spending", leaf(tc::crime_higher_than_education_nation, eq), 0, -1, -1, true,
			[](sys::state& s) {
				// Equal spending counts as higher here, so the comparison is not strict.
				// rich_tax_above_poor below is strict and fails with equal values.
				s.container.nation.administrative_spending[nat(0)] = 7;
				s.container.nation.education_spending[nat(0)] = 7;
			}},
		// Pop 3 lives in province 3 (nation 1); pop 7 in province 7 (nation 0, party of ideology 1).
		{"agree_with_ruling_party compares the share itself", leaf_f(tc::agree_with_ruling_party_pop, ge, 0.4f), 7, -1, -1, true,
			[](sys::state& s) {
				// The stored 0.45 is already a share. Dividing it by the size of 1000 would give
				// 0.00045, which fails ge 0.4.
				s.container.pop.size[nth<dcon::pop_id>(7)] = 1000.0f;
				s.container.pop.demographics.get(nth<dcon::pop_id>(7), demographics::pop_key(s, nth<dcon::ideology_id>(1))) = 0.45f;
			}},
		{"agree_with_ruling_party of a pop of no size is 0", leaf_f(tc::agree_with_ruling_party_pop, eq, 0.0f), 7, -1, -1, true,
			[](sys::state& s) {
				// The share stays at 0.45 so that the expected 0 can come only from the size being
				// 0.
				s.container.pop.size[nth<dcon::pop_id>(7)] = 0.0f;
				s.container.pop.demographics.get(nth<dcon::pop_id>(7), demographics::pop_key(s, nth<dcon::ideology_id>(1))) = 0.45f;
			}},
		{"agree_with_ruling_party under a party of no ideology is 0", leaf_f(tc::agree_with_ruling_party_pop, eq, 0.0f), 4, -1, -1, true},
		{"national_provinces_occupied without provinces is 0", leaf_f(tc::national_provinces_occupied_nation, eq, 0.0f), 5, -1, -1, true},
		{"has_global_flag 1", leaf(tc::has_global_flag, eq, {1}), -1, -1, -1, true},
		{"has_global_flag 0", leaf(tc::has_global_flag, eq, {0}), -1, -1, -1, false},
		{"has_global_flag 0 under ne", leaf(tc::has_global_flag, ne, {0}), -1, -1, -1, true},
		{"has_global_flag beyond the flags", leaf(tc::has_global_flag, eq, {9}), -1, -1, -1, false},
		{"rich_tax -10 lt -5 (signed)", leaf(tc::rich_tax_nation, lt, {uint16_t(-5)}), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.rich_tax[nat(0)] = -10; }},
		{"rich_tax_above_poor with equal taxes", leaf(tc::rich_tax_above_poor_nation, eq), 0, -1, -1, false,
			[](sys::state& s) {
				s.container.nation.rich_tax[nat(0)] = 10;
				s.container.nation.poor_tax[nat(0)] = 10;
			}},
		{"social_spending 50 x 0.5 = 25", leaf(tc::social_spending_nation, eq, {25}), 0, -1, -1, true,
			[](sys::state& s) {
				s.container.nation.social_spending[nat(0)] = 50;
				s.container.nation.spending_level[nat(0)] = 0.5f;
			}},
		{"military_spending 50 x 0.8 = 40, ge 40", leaf(tc::military_spending_nation, ge, {40}), 0, -1, -1, true,
			[](sys::state& s) {
				// 0.8f is slightly more than 0.8, but 50 x 0.8f rounds to exactly 40 in float.
				// Together with the gt case below, which must fail, this pins the product to 40.
				s.container.nation.military_spending[nat(0)] = 50;
				s.container.nation.spending_level[nat(0)] = 0.8f;
			}},
		{"military_spending 50 x 0.8 = 40, gt 40", leaf(tc::military_spending_nation, gt, {40}), 0, -1, -1, false,
			[](sys::state& s) {
				s.container.nation.military_spending[nat(0)] = 50;
				s.container.nation.spending_level[nat(0)] = 0.8f;
			}},
		{"administration_spending 60 x 0.8 = 48 fails ge 50", leaf(tc::administration_spending_nation, ge, {50}), 0, -1, -1, false,
			[](sys::state& s) {
				// Without the spending level, the plain 60 would pass ge 50, so this case shows
				// that the level is applied.
				s.container.nation.administrative_spending[nat(0)] = 60;
				s.container.nation.spending_level[nat(0)] = 0.8f;
			}},
		{"pop_majority_religion ignores the high byte", leaf(tc::pop_majority_religion_nation, eq, {0x7F02}), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.dominant_religion[nat(0)] = dcon::religion_id(uint8_t(2)); }},
		{"industrial_score compares unsigned", leaf(tc::industrial_score_nation, gt, {100}), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.industrial_score[nat(0)] = 40000; }},
		{"brigades_compare against none is 1e6", leaf_f(tc::brigades_compare_nation_this_nation, gt, 100.0f), 0, 1, -1, true,
			[](sys::state& s) {
				// With 10 regiments against 0 there is no ratio, and the answer must be very
				// large. Counting the zero as one would give 10 and fail gt 100.
				s.container.nation.active_regiments[nat(0)] = 10;
				s.container.nation.active_regiments[nat(1)] = 0;
			}},
		{"upper_house 30 percent passes 0.25", leaf_f(tc::upper_house, ge, 0.25f, {1}), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.upper_house.get(nat(0), nth<dcon::ideology_id>(0)) = 30.0f; }},
		{"check_variable never set reads 0", leaf_f(tc::check_variable, eq, 0.0f, {7}), 0, -1, -1, true},
	});
}

TEST_F(scalar_edges, cultures_and_populations) {
	// Sets every culture of nation 0 explicitly, so no random population is left to pass for a
	// minority. It captures nothing, which lets it be stored as a setup.
	auto const one_culture = [](sys::state& s) {
		// Nation 0 with only its primary culture, also marked accepted.
		auto& c = s.container;
		auto const x = nat(0);
		c.nation.primary_culture[x] = nth<dcon::culture_id>(1);
		// Clears the other accepted cultures and marks only culture 1, which is also the primary
		// one. That overlap is what the minorities case tests.
		for(int32_t k = 0; k < eval_test::culture_count; ++k)
			c.nation.accepted_cultures.set(x, nth<dcon::culture_id>(k), k == 1);
		for(int32_t k = 0; k < eval_test::culture_count; ++k)
			c.nation.demographics.get(x, demographics::to_key(s, nth<dcon::culture_id>(k))) = k == 1 ? 500.0f : 0.0f;
		// Has to match the cultures above: 500 in total less 500 of culture 1 leaves 0, so there
		// are no minorities. Subtracting culture 1 twice, as primary and as accepted, would leave
		// -500.
		c.nation.demographics.get(x, demographics::key(demographics::total)) = 500.0f;
	};
	// The two consciousness cases work as a pair: ge 0 holds and gt 0 fails, so a province without
	// people reads exactly 0. A NaN from dividing by zero would fail the first of them.
	run({
		{"minorities: primary marked accepted counts once", leaf(tc::minorities_nation, eq), 0, -1, -1, false, one_culture},
		{"minorities: no primary culture and some population", leaf(tc::minorities_nation, eq), 5, -1, -1, true,
			[](sys::state& s) { s.container.nation.demographics.get(nat(5), demographics::key(demographics::total)) = 10.0f; }},
		{"culture_has_union_tag of no primary culture", leaf(tc::culture_has_union_tag_nation, eq), 5, -1, -1, false},
		{"this_culture_union from: no union against an empty from", leaf(tc::this_culture_union_from_nation, eq), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.primary_culture[nat(0)] = nth<dcon::culture_id>(3); }},
		{"this_culture_union from: a union against an empty from", leaf(tc::this_culture_union_from_nation, eq), 0, -1, -1, false,
			[](sys::state& s) { s.container.nation.primary_culture[nat(0)] = nth<dcon::culture_id>(0); }},
		{"this_union: two cultures of one group", leaf(tc::this_culture_union_this_union_nation, eq), 0, 1, -1, true,
			[](sys::state& s) {
				// The cultures differ but share a group and so a union. Comparing the cultures
				// themselves would give false.
				s.container.nation.primary_culture[nat(0)] = nth<dcon::culture_id>(0);
				s.container.nation.primary_culture[nat(1)] = nth<dcon::culture_id>(1);
			}},
		{"has_pop_culture this: a this pop of no culture", leaf(tc::has_pop_culture_this_state, eq), 0, 6, -1, false},
		{"has_pop_culture this: a this pop of no culture under ne", leaf(tc::has_pop_culture_this_state, ne), 0, 6, -1, true},
		{"consciousness of a province of no population is 0", leaf_f(tc::consciousness_province, ge, 0.0f), 0, -1, -1, true,
			[](sys::state& s) { s.container.province.demographics.get(nth<dcon::province_id>(0), demographics::key(demographics::total)) = 0.0f; }},
		{"consciousness of a province of no population, gt 0", leaf_f(tc::consciousness_province, gt, 0.0f), 0, -1, -1, false,
			[](sys::state& s) { s.container.province.demographics.get(nth<dcon::province_id>(0), demographics::key(demographics::total)) = 0.0f; }},
		{"strata with no pops: needs 0 lt 0.5", leaf_f(tc::rich_strata_life_needs_nation, lt, 0.5f), 0, -1, -1, true,
			[](sys::state& s) { s.container.nation.demographics.get(nat(0), demographics::key(demographics::rich_total)) = 0.0f; }},
		{"pop strata needs measure the pop's state", leaf_f(tc::rich_strata_life_needs_pop, eq, 0.25f), 1, -1, -1, true,
			[](sys::state& s) {
				// Pop 1 lives in province 1, of state 0.
				auto const st = nth<dcon::state_instance_id>(0);
				// Needs are stored as a sum over the people, so the state's value is 100 / 400 =
				// 0.25. The pop is followed to its province and from there to the state, and its
				// own satisfaction plays no part.
				s.container.state_instance.demographics.get(st, demographics::key(demographics::rich_total)) = 400.0f;
				s.container.state_instance.demographics.get(st, demographics::key(demographics::rich_life_needs)) = 100.0f;
			}},
		{"pop_unemployment with a this pop of no type is 0", leaf_f(tc::pop_unemployment_this_nation, eq, 0.0f), 0, 5, -1, true},
		{"pop_unemployment of a pop of no size is 0", leaf_f(tc::pop_unemployment_pop, eq, 0.0f), 3, -1, -1, true},
	});
}

// NaN fails ge and satisfies ne, so a nation without people has no movement strength under ge yet
// differs from 0 under ne. Both answers are pinned so that no form replaces the NaN with 0.
TEST_F(scalar_edges, movements_spheres_and_crisis) {
	run({
		{"social movement strength 0.3 x 1 / 1000", leaf_f(tc::social_movement_strength_nation, eq, 0.3f / 1000.0f), 0, -1, -1, true},
		{"political movement strength 0.5 x 1 / 1000", leaf_f(tc::political_movement_strength_nation, eq, 0.5f / 1000.0f), 0, -1, -1, true},
		{"movement strength over no population is NaN: ge fails", leaf_f(tc::social_movement_strength_nation, ge, 0.0f), 1, -1, -1, false},
		{"movement strength over no population is NaN: ne holds", leaf_f(tc::social_movement_strength_nation, ne, 0.0f), 1, -1, -1, true},
		{"pop in a social movement", leaf(tc::social_movement_bool_pop, eq), 0, -1, -1, true},
		{"pop in a movement without an issue", leaf(tc::political_movement_bool_pop, eq), 2, -1, -1, false},
		{"cultural sphere: sphere member of the group", leaf(tc::has_cultural_sphere_nation, eq), 0, 1, -1, true,
			[](sys::state& s) {
				// Nation 2 is the sphere member that should match. Its culture 1 differs from
				// culture 0 of nation 1, but both are in one group, and the group is what counts.
				s.container.nation.primary_culture[nat(1)] = nth<dcon::culture_id>(0);
				s.container.nation.primary_culture[nat(2)] = nth<dcon::culture_id>(1);
			}},
		{"cultural sphere: a friendly member does not count", leaf(tc::has_cultural_sphere_nation, eq), 0, 3, -1, false,
			[](sys::state& s) {
				// Nation 1 has a culture of the right group, but its standing with nation 0 is
				// only friendly. A code that checked the group and not the sphere status would
				// wrongly answer true.
				s.container.nation.primary_culture[nat(3)] = nth<dcon::culture_id>(2);
				s.container.nation.primary_culture[nat(1)] = nth<dcon::culture_id>(0);
			}},
		{"crisis_exist", leaf(tc::crisis_exist, eq), -1, -1, -1, true},
		{"is_liberation_crisis", leaf(tc::is_liberation_crisis, eq), 5, -1, -1, true},
		{"is_claim_crisis never holds", leaf(tc::is_claim_crisis, eq), 5, -1, -1, false},
		{"crisis participant before the empty record", leaf(tc::involved_in_crisis_nation, eq), 2, -1, -1, true},
		{"crisis participant after the empty record is hidden", leaf(tc::involved_in_crisis_nation, eq), 3, -1, -1, false},
		{"influence: one-way row", leaf(tc::diplomatic_influence_this_nation, ge, {40}), 0, 1, -1, true},
		{"influence: the other way has no row", leaf(tc::diplomatic_influence_this_nation, ge, {1}), 1, 0, -1, false},
		{"relation is symmetric", leaf(tc::relation_this_nation, eq, {uint16_t(-20)}), 2, 3, -1, true},
		{"relation with an unheld tag is 0", leaf(tc::relation_tag_nation, eq, {0, 5}), 0, -1, -1, true},
		{"great_wars_enabled", leaf(tc::great_wars_enabled, eq), -1, -1, -1, true},
	});
}

// The three has_factories cases cover both ways to qualify: state 1 has a factory through province
// 2, state 3 has only a construction, and state 2 has neither. The party_loyalty case leaves all
// slots empty because the province is named in the payload.
TEST_F(scalar_edges, buildings_and_factories) {
	run({
		{"railroad: maximum 3 against level 2 plus modifier 1", leaf(tc::can_build_in_province_railroad_no_limit_from_nation, eq), 0, -1, 0, false,
			[](sys::state& s) {
				// Level 2 plus a minimum-level modifier of 1 reaches the maximum of 3, so there is
				// no room left. Without the modifier, 2 is below 3 and the answer would be true.
				auto const rail = dcon::province_building_type_key(1);
				s.container.nation.max_building_level.get(nat(0), rail) = 3;
				s.container.province.building_level.get(nth<dcon::province_id>(0), rail) = 2;
				s.container.province.modifier_values.get(nth<dcon::province_id>(0),
					dcon::provincial_modifier_value_key(uint32_t(sys::provincial_mod_offsets::min_build_railroad))) = 1.0f;
			}},
		{"railroad: the world-greatest flag changes nothing", leaf(tc::can_build_in_province_railroad_yes_limit_from_nation, eq), 0, -1, 0, false,
			[](sys::state& s) {
				// The same numbers as the case above with the other limit code, and the answer
				// must be the same.
				auto const rail = dcon::province_building_type_key(1);
				s.container.nation.max_building_level.get(nat(0), rail) = 3;
				s.container.province.building_level.get(nth<dcon::province_id>(0), rail) = 2;
				s.container.province.modifier_values.get(nth<dcon::province_id>(0),
					dcon::provincial_modifier_value_key(uint32_t(sys::provincial_mod_offsets::min_build_railroad))) = 1.0f;
			}},
		{"naval base: another province of the state has one", leaf(tc::can_build_in_province_naval_base_no_limit_from_nation, eq), 0, -1, 0, false,
			[](sys::state& s) {
				// Provinces 0 and 1 lie in the same state. Province 0 is coastal, has no base and
				// is below the maximum of 2, so the base next door is what must block it.
				auto const base = dcon::province_building_type_key(3);
				s.container.province.is_coast.set(nth<dcon::province_id>(0), true);
				s.container.province.building_level.get(nth<dcon::province_id>(0), base) = 0;
				s.container.province.building_level.get(nth<dcon::province_id>(1), base) = 1;
				s.container.nation.max_building_level.get(nat(0), base) = 2;
			}},
		{"naval base: expanding one of level 1 below the maximum 2", leaf(tc::can_build_in_province_naval_base_no_limit_from_nation, eq), 0, -1, 0, true,
			[](sys::state& s) {
				// A province that already has a base may extend it, so the rule of one base per
				// state applies to new bases only.
				auto const base = dcon::province_building_type_key(3);
				s.container.province.is_coast.set(nth<dcon::province_id>(0), true);
				s.container.province.building_level.get(nth<dcon::province_id>(0), base) = 1;
				s.container.nation.max_building_level.get(nat(0), base) = 2;
			}},
		{"naval base: not coastal", leaf(tc::can_build_in_province_naval_base_no_limit_from_nation, eq), 0, -1, 0, false,
			[](sys::state& s) {
				// Repeats the levels of the case above and changes only the coast, which turns the
				// answer from true to false.
				auto const base = dcon::province_building_type_key(3);
				s.container.province.is_coast.set(nth<dcon::province_id>(0), false);
				s.container.province.building_level.get(nth<dcon::province_id>(0), base) = 1;
				s.container.nation.max_building_level.get(nat(0), base) = 2;
			}},
		{"has_factories: a factory in the owner's province", leaf(tc::has_factories_state, eq), 1, -1, -1, true},
		{"has_factories: a construction", leaf(tc::has_factories_state, eq), 3, -1, -1, true},
		{"has_factories: none", leaf(tc::has_factories_state, eq), 2, -1, -1, false},
		{"trade_goods_in_state: other owners' provinces do not count", leaf(tc::trade_goods_in_state_state, eq, {0x0102}), 4, -1, -1, false,
			[](sys::state& s) {
				// State 4 (definition 3, owner 4): province 6 of nation 3 has the goods, province 8 not.
				s.container.province.rgo[nth<dcon::province_id>(6)] = dcon::commodity_id(uint8_t(2));
				// The seed might have given province 8 good 2, which would make the answer true by
				// chance. The payload 0x0102 asks for good 2, since only its low byte is read.
				s.container.province.rgo[nth<dcon::province_id>(8)] = dcon::commodity_id(uint8_t(1));
			}},
		{"trade_goods_in_state: the owner's province, low byte only", leaf(tc::trade_goods_in_state_state, eq, {0x0102}), 4, -1, -1, true,
			[](sys::state& s) { s.container.province.rgo[nth<dcon::province_id>(8)] = dcon::commodity_id(uint8_t(2)); }},
		{"party_loyalty reads no slot", leaf(tc::party_loyalty_from_nation_province_id, ge, {1, 5, 1}), -1, -1, -1, true,
			[](sys::state& s) { s.container.province.party_loyalty.get(nth<dcon::province_id>(0), nth<dcon::ideology_id>(0)) = 5.0f; }},
	});
}

} // namespace

} // namespace trigger_eval_leaves_relations_test
