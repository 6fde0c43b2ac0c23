// Condition codes 32 to 278: every form agrees with the scalar form over a world that fills what
// these codes read, and the scalar answers match hand-computed ones where the rules are easy to
// get wrong (null unions, one-way relations, rebel armies, strict truce ends, NaN, text names).
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace trigger_eval_leaves_standing_test {

namespace {

namespace tc = trigger::codes;

using eval_test::nth;
using trigger::association_eq;
using trigger::association_ge;
using trigger::association_gt;
using trigger::association_lt;
using trigger::association_ne;

// Both ends are included, so the sweep below covers 278 - 32 + 1 = 247 codes. A code added past
// the end is not swept until last_code moves.
constexpr uint16_t first_code = 32;
constexpr uint16_t last_code = 278;

// Builds the first word of a node by OR-ing separate bit fields together. The no_payload bit is
// taken from the data size table, so a caller cannot mark a code with data as having none, or the
// reverse.
uint16_t word(uint16_t code, uint16_t assoc) {
	return uint16_t(code | assoc | (trigger::data_sizes[code] == 0 ? trigger::no_payload : 0));
}
// A float travels as two 16-bit words, low half first. For example 1.0f has the bits 0x3F800000
// and becomes {0x0000, 0x3F80}. The bit pattern is kept exactly, so a NaN survives the split.
std::vector<uint16_t> float_words(float f) {
	uint32_t const bits = std::bit_cast<uint32_t>(f);
	return {uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}

// The fixture world plus what codes 32 to 278 read: unions, rebels, armies, navies, leaders,
// relations, casus belli, factories, canals, parties, issues and the national and provincial values.
std::unique_ptr<sys::state> make_rich_world() {
	// Starts from the shared fixture and overwrites or adds rows. Later lines address new rows by
	// number, so the order of the create calls below is part of the data: moving one changes which
	// row an expected answer refers to.
	auto ws = eval_test::make_world();
	auto& c = ws->container;
	// These helpers count from 0, while payload words name the same row one higher: case 277 finds
	// province slot 4 with the payload {5}. An index of -1 gives the empty id.
	auto const n = [](int32_t i) { return nth<dcon::nation_id>(i); };
	auto const pr = [](int32_t i) { return nth<dcon::province_id>(i); };

	// Cultures: group 1 (culture 2) has identity 2, held by nation 2, as its union; culture 3 has no group.
	c.culture_group_set_identity(nth<dcon::culture_group_id>(1), nth<dcon::national_identity_id>(2));
	// Nations 2 and 3 share culture 2, so nation 2 is the union of both. Nation 4 has a culture
	// without a group and nation 5 has no culture at all, which gives case 79 a pair where both
	// unions are null and must still not match.
	int32_t const primary[6] = {0, 1, 2, 2, 3, -1};
	for(int32_t i = 0; i < 6; ++i) {
		c.nation.primary_culture[n(i)] = nth<dcon::culture_id>(primary[i]);
		c.nation.religion[n(i)] = nth<dcon::religion_id>(i % 3);
		for(int32_t k = 0; k < eval_test::culture_count; ++k)
			c.nation.accepted_cultures.set(n(i), nth<dcon::culture_id>(k), false);
	}
	// The loop above cleared every bit, so nation 0 accepts culture 1 alone. Its primary culture 0
	// deliberately has no bit: case 35 still answers true for it, while case 219 answers false.
	c.nation.accepted_cultures.set(n(0), nth<dcon::culture_id>(1), true);
	c.pop.culture[nth<dcon::pop_id>(0)] = nth<dcon::culture_id>(0);
	c.pop.culture[nth<dcon::pop_id>(1)] = nth<dcon::culture_id>(1);

	// Ranks, values and bits of the nations.
	uint16_t const ranks[6] = {16, 2, 1, 17, 5, 6};
	// The zeros for nations 3 and 5 are divisors for the reform shares. Together with the support
	// values set in the loop they produce the undefined and the infinite quotient.
	float const population[6] = {100.0f, 50.0f, 20.0f, 0.0f, 10.0f, 0.0f};
	for(int32_t i = 0; i < 6; ++i) {
		auto const id = n(i);
		c.nation.rank[id] = ranks[i];
		// Nations 0 and 1 are at war and the rest at peace, which decides both the casus belli
		// type that needs a target at war and the vassal cases (275).
		c.nation.is_at_war.set(id, i < 2);
		c.nation.war_exhaustion[id] = float(i) * 3.0f;
		c.nation.central_blockaded[id] = uint16_t(i % 2);
		// Nation 0 gets 0 ports and 0 blockaded ones, and case 90 expects a share of 0 from that.
		// Nation 3 gets 3 % 3 = 0 ports but 3 % 2 = 1 blockaded, so the lane sweep also meets a
		// nonzero count over zero.
		c.nation.central_ports[id] = uint16_t(i % 3);
		c.nation.central_rebel_controlled[id] = uint16_t(i);
		// Nation 3 has no central provinces although its crime count is 4. Case 196 expects
		// corruption 0 there rather than the infinity that 4 / 0 would give.
		c.nation.central_province_count[id] = uint16_t(i == 3 ? 0 : 4);
		c.nation.central_crime_count[id] = uint16_t(i + 1);
		c.nation.rebel_controlled_count[id] = uint16_t(i % 2);
		c.nation.allies_count[id] = uint16_t(i);
		c.nation.vassals_count[id] = uint16_t(i == 0 ? 1 : 0);
		// A NaN makes every ordered comparison and equality false, and only "not equal" true. A
		// form that computes ge as "not lt" would therefore differ from the scalar answer on
		// nation 4.
		c.nation.prestige[id] = i == 4 ? std::nanf("") : float(10 * i);
		c.nation.infamy[id] = float(i);
		// Zero is the special value here: case 184 expects nation 0 to read as 1, not 0.
		c.nation.revanchism[id] = i == 0 ? 0.0f : 0.25f;
		// Stored as a fraction but compared in script units, so 0.4 has to match the payload 40 in
		// case 195.
		c.nation.plurality[id] = 0.4f;
		c.nation.non_colonial_population[id] = population[i];
		// Nation 3 has 0 support over 0 population, which is NaN: case 190 fails lt and passes ne.
		// The next line gives nation 5 a support of 4 over 0, which is infinite, so case 192
		// passes ge 1.
		c.nation.demographics.get(id, demographics::key(demographics::political_movement_support)) = i == 3 ? 0.0f : 10.0f;
		c.nation.demographics.get(id, demographics::key(demographics::social_movement_support)) = i == 5 ? 4.0f : 0.0f;
		c.nation.stockpiles.get(id, nth<dcon::commodity_id>(0)) = float(i * 100);
		// A large stock of a second good shows up any sum over all goods: case 183 expects exactly
		// 200 for nation 2, which is commodity 0 alone, and not 1200.
		c.nation.stockpiles.get(id, nth<dcon::commodity_id>(1)) = 1000.0f;
		c.nation.domestic_market_pool.get(id, nth<dcon::commodity_id>(1)) = i == 2 ? 3.0f : 0.0f;
		c.nation.active_regiments[id] = uint16_t(i * 2);
		c.nation.is_player_controlled.set(id, i == 0);
	}
	c.nation.flag_variables.set(n(1), dcon::national_flag_key(1), true);
	c.nation.capital[n(2)] = pr(5);

	// Provinces: terrain, continents, connected regions, goods, cultures, religions, buildings.
	for(int32_t p = 0; p < eval_test::province_count; ++p) {
		auto const id = pr(p);
		c.province.terrain[id] = dcon::modifier_id(uint16_t(p % 3 + 1));
		// The continent changes at province 5 but the connected region only at province 7.
		// Provinces 5 and 6 thus differ from the first five in continent alone, and province 7 in
		// both, which is the one case 246 calls overseas.
		c.province.continent[id] = dcon::modifier_id(uint16_t(p < 5 ? 1 : 2));
		c.province.connected_region_id[id] = uint16_t(p < 7 ? 1 : 2);
		c.province.rgo[id] = nth<dcon::commodity_id>(p % 3);
		c.province.dominant_culture[id] = nth<dcon::culture_id>(p % 4);
		c.province.dominant_religion[id] = nth<dcon::religion_id>(p % 3);
		c.province.nationalism[id] = float(p);
		c.province.is_blockaded.set(id, p == 2);
		// Each province gets one building type, with level 1 or 2. Province 1 gets level 2 of type
		// 1 and province 0 gets level 1 of type 0, so case 153 sees a fort in the first and none
		// in the second, even though both have a building.
		c.province.building_level.get(id, dcon::province_building_type_key::from_index(p % 3)) = uint8_t(p % 2 + 1);
	}
	for(int32_t s = 0; s < eval_test::state_count; ++s) {
		c.state_instance.dominant_culture[nth<dcon::state_instance_id>(s)] = nth<dcon::culture_id>(s % 3);
		c.state_instance.dominant_religion[nth<dcon::state_instance_id>(s)] = nth<dcon::religion_id>(s % 3);
	}

	// Rebels: faction 0 within nation 0 (culture 0, religion 1, type 1) controls province 6; pops 0 and 5 in it.
	auto const r0 = nth<dcon::rebel_faction_id>(0);
	auto const r1 = nth<dcon::rebel_faction_id>(1);
	// This matches the culture of pop 0, which case 36 compares with the faction passed as from.
	// With an empty from the faction's culture is null and the same pop must not match.
	c.rebel_faction.primary_culture[r0] = nth<dcon::culture_id>(0);
	c.rebel_faction.religion[r0] = nth<dcon::religion_id>(1);
	c.rebel_faction.type[r0] = dcon::rebel_type_id(1);
	c.rebel_faction.primary_culture[r1] = nth<dcon::culture_id>(2);
	c.rebel_faction.type[r1] = dcon::rebel_type_id(2);
	// Only nations 0 and 1 are given a faction here, each of a different type, so case 71 can find
	// type 1 in nation 0 and test the negated form on nation 2.
	c.rebel_faction_set_ruler(r0, n(0));
	c.rebel_faction_set_ruler(r1, n(1));
	c.pop_set_rebel_faction(nth<dcon::pop_id>(0), r0);
	c.pop_set_rebel_faction(nth<dcon::pop_id>(5), r0);
	// Case 247 reads rebel control from this link, not from the per-nation rebel counts set
	// earlier, which are independent numbers and need not agree with it.
	c.province_set_rebel_faction(pr(6), r0);

	// Armies in province 2: nation 1's with two regiments and a rebel one with one; nation 2's empty army in 5.
	int32_t const army_place[3] = {2, 2, 5};
	int32_t const army_owner[3] = {1, -1, 2};
	int32_t const regiments[3] = {2, 1, 0};
	for(int32_t a = 0; a < 3; ++a) {
		auto const army = c.create_army();
		c.army_set_location(army, pr(army_place[a]));
		// An owner of -1 leaves the controller empty, which is how a rebel army is represented.
		// Case 172 relies on it: the unowned province 9 has an empty owner too, and the two empty
		// ids count as a match.
		c.army_control_set_controller(army, nth<dcon::nation_id>(army_owner[a]));
		// Province 2 ends up with 2 + 1 = 3 regiments, so case 169 holds only if the rebel army is
		// counted along with the nation's. The army in province 5 keeps zero regiments.
		for(int32_t k = 0; k < regiments[a]; ++k)
			c.regiment_set_army(c.create_regiment(), army);
	}
	// Navies: nation 0 has three ships in one navy and an empty navy.
	int32_t const navy_owner[3] = {0, 0, 2};
	int32_t const ships[3] = {3, 0, 1};
	for(int32_t v = 0; v < 3; ++v) {
		auto const navy = c.create_navy();
		c.navy_set_controller(navy, n(navy_owner[v]));
		// The count for nation 0 must be summed over its navies, 3 + 0 = 3 in case 194. The navy
		// without ships checks that an empty list adds nothing.
		for(int32_t k = 0; k < ships[v]; ++k)
			c.ship_set_navy(c.create_ship(), navy);
	}
	// Leaders: "Smith" for nation 1 and "Jones" for nation 2; a second "Smith" id names no leader.
	auto const smith = ws->add_unit_name("Smith");
	// Name ids follow the order of adding: "Smith" is 0, "Jones" 1 and the repeated "Smith" 2.
	// Case 273 passes {2, 0} and must find the leader whose own name id is 0, so comparing ids
	// instead of text would fail it.
	auto const jones = ws->add_unit_name("Jones");
	(void)ws->add_unit_name("Smith");
	auto const l1 = c.create_leader();
	c.leader.name[l1] = smith;
	c.leader_set_nation(l1, n(1));
	auto const l2 = c.create_leader();
	c.leader.name[l2] = jones;
	c.leader_set_nation(l2, n(2));

	// Modifiers: nation 0 lists an expired modifier 2, province 3 lists modifier 1.
	sys::dated_modifier const expired{sys::date(1), 2, 0};
	// The date lies long before the current one, yet case 158 expects true: being in the list is
	// what counts, and the condition does not check the expiry itself.
	c.nation.current_modifiers.assign(n(0), std::span<sys::dated_modifier const>(&expired, 1));
	sys::dated_modifier const lasting{sys::date{}, 1, 0};
	c.province.current_modifiers.assign(pr(3), std::span<sys::dated_modifier const>(&lasting, 1));

	// Relations: access from 0 to 1 only; truces 0-3 ending today, 1-2 ending later, 1-3 without truce.
	auto const access = c.create_unilateral_relationship(n(1), n(0));
	// The first argument of the create call is the nation the access leads to and the second the
	// one that holds it. Case 139 is true for nation 0 asking about nation 1 and false the other
	// way round, so swapping them would turn both answers.
	c.unilateral_relationship.military_access.set(access, true);
	// The truce is set equal to today on purpose. The end must be strictly later than the current
	// date, so case 259 is false for this pair and true for the one that ends 10 days later.
	c.diplomatic_relation.truce_until[c.create_diplomatic_relation(n(0), n(3))] = ws->current_date;
	c.diplomatic_relation.truce_until[c.create_diplomatic_relation(n(1), n(2))] = ws->current_date + 10;
	(void)c.create_diplomatic_relation(n(1), n(3));

	// Casus belli: type 0 has no conditions, type 1 needs no fabrication and a target at war.
	auto const cb0 = c.create_cb_type();
	auto const cb1 = c.create_cb_type();
	// With this flag a nation may use the type without holding an entry for it, which is why
	// nation 4 can use it in case 134 with no available_cbs of its own.
	c.cb_type.type_bits[cb1] = military::cb_flag::always;
	// The condition word is assembled by hand, so the no_payload bit must be given explicitly. In
	// case 134 it is met with nation 0 as target, which is at war, and not with nation 5, which is
	// at peace.
	c.cb_type.can_use[cb1] = sys::commit_trigger_data(*ws, {uint16_t(88 | association_eq | trigger::no_payload)});
	military::available_cb held{};
	// The struct stores raw id values rather than typed ids. Type 0 lacks the always flag, so
	// nation 3 may use it only through this entry, and only against nation 4.
	held.target = n(4).value;
	held.cb_type = cb0.value;
	c.nation.available_cbs.assign(n(3), std::span<military::available_cb const>(&held, 1));

	// A factory of type 0 (making commodity 3) in province 4, state 2 of nation 2.
	auto const ft0 = c.create_factory_type();
	(void)c.create_factory_type();
	// Index 2 here is the payload {3} of case 230.
	c.factory_type.output[ft0] = nth<dcon::commodity_id>(2);
	auto const fac = c.create_factory();
	c.factory.building_type[fac] = ft0;
	c.factory_set_province(fac, pr(4));

	// Canal 1 is closed, canal 2 open.
	auto const closed = c.create_province_adjacency(pr(12), pr(13));
	// Both canals carry bit 16, so bit 8 alone separates the closed one from the open one.
	c.province_adjacency.type[closed] = 8 | 16;
	auto const open = c.create_province_adjacency(pr(11), pr(13));
	c.province_adjacency.type[open] = 16;
	// Conditions number canals from 1 in the order of this list: payload {1} is the closed canal
	// and {2} the open one. Reversing the entries would turn both answers of case 256.
	ws->province_definitions.canals = {closed, open};

	// Parties and ideologies; issue 0 has options 1-3, issue 1 options 4-5.
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_ideology();
	// Only this ideology is enabled, and payload {2} names it in case 189. The sweep also asks
	// about disabled ones.
	c.ideology.enabled.set(nth<dcon::ideology_id>(1), true);
	auto const pa = c.create_political_party();
	auto const pb = c.create_political_party();
	c.political_party.ideology[pa] = nth<dcon::ideology_id>(1);
	c.political_party.name[pa] = ws->add_key_utf8("party_a");
	c.political_party.ideology[pb] = nth<dcon::ideology_id>(2);
	c.political_party.name[pb] = ws->add_key_utf8("party_b");
	c.nation.ruling_party[n(0)] = pa;
	c.nation.ruling_party[n(1)] = pb;
	for(int32_t i = 0; i < 2; ++i)
		(void)c.create_issue();
	for(int32_t o = 0; o < 5; ++o)
		c.issue_option.parent_issue[c.create_issue_option()] = nth<dcon::issue_id>(o < 3 ? 0 : 1);
	// Nation 0 holds the first option, so the next one is payload {2}, and {3} skips too far (case
	// 239). Nation 1 holds the last option of issue 0, where the following id already belongs to
	// issue 1.
	c.nation.issues.get(n(0), nth<dcon::issue_id>(0)) = nth<dcon::issue_option_id>(0);
	c.nation.issues.get(n(1), nth<dcon::issue_id>(0)) = nth<dcon::issue_option_id>(2);

	// Identities: 3 may not be released; 2 has culture 2 as primary.
	c.national_identity.is_not_releasable.set(nth<dcon::national_identity_id>(3), true);
	c.national_identity.primary_culture[nth<dcon::national_identity_id>(2)] = nth<dcon::culture_id>(2);
	return ws;
}

// Payload words to try for a code: ids, counts and flags take small values (counts a large one as
// well), floats and 32-bit values a spread that includes NaN and negatives.
std::vector<std::vector<uint16_t>> payloads(uint16_t code) {
	// The table gives the payload length in 16-bit words, and every list returned here must hold
	// entries of that length.
	switch(trigger::data_sizes[code]) {
	case 0:
		// One empty payload, not an empty list: the caller loops over the result, so an empty list
		// would skip codes without data altogether.
		return {{}};
	case 2:
		// These two codes also take two words, but they hold a 32-bit id instead of a float. The
		// last entry is the value with all bits set.
		if(code == tc::ruling_party_nation || code == tc::has_leader_nation)
			return {{0, 0}, {1, 0}, {2, 0}, {0xFFFF, 0xFFFF}};
		// 40 can hit the plurality of 0.4 exactly, so equality is tried where it holds and not
		// just where it fails. NaN shows up forms that derive one comparison by negating another.
		return {float_words(0.0f), float_words(0.5f), float_words(1.0f), float_words(-1.0f), float_words(40.0f),
			float_words(std::nanf(""))};
	default:
		switch(code) {
		case tc::num_of_revolts_nation: case tc::num_of_cities_nation: case tc::num_of_ports_nation:
		case tc::num_of_allies_nation: case tc::num_of_vassals_nation: case tc::units_in_province_province:
		case tc::total_amount_of_divisions_nation: case tc::total_amount_of_ships_nation: case tc::nationalism_province:
			// 40000 is above 32767, so a form that read the word as a signed 16-bit number would
			// see -25536 and compare wrongly.
			return {{0}, {1}, {3}, {40000}};
		case tc::is_canal_enabled:
			// Canal numbers start at 1 and the world has two, so other values would name no entry
			// in the list.
			return {{1}, {2}};
		default:
			// 0 is the empty id and 1 to 3 name the first three rows.
			return {{0}, {1}, {2}, {3}};
		}
	}
}

// Checks vector results against the scalar function, which serves as the reference. Mismatches are
// collected as text instead of being reported at once, so one run can show failures from several
// codes.
struct cross_form {
	sys::state const& ws;
	std::vector<std::string> failures;

	// The mask strips the association and payload bits to get the table index, but the function
	// still receives the whole word, because it reads the comparison from it.
	bool scalar(uint16_t const* n, int32_t p, int32_t t, int32_t f) const {
		return trigger::scalar_trigger_functions[n[0] & trigger::code_mask](n, ws, p, t, f);
	}
	// p and t list the slot each of the four lanes stands for, while f is one value shared by all
	// lanes. Forms that broadcast a slot pass it four times.
	void expect(uint16_t const* n, char const* form, ve::vbitfield_type got, std::array<int32_t, 4> p,
		std::array<int32_t, 4> t, int32_t f) {
		for(int k = 0; k < 4; ++k) {
			// The limit stops the recording, not the checking, so a widespread fault leaves 20
			// messages instead of thousands.
			if(got[k] != scalar(n, p[k], t[k], f) && failures.size() < 20) {
				std::ostringstream o;
				// The word is printed in hex because the association sits in its upper bits. The
				// stream is set back to decimal for the slot numbers that follow.
				o << form << " code " << (n[0] & trigger::code_mask) << " word " << std::hex << n[0] << std::dec << " lane "
				  << k << " p " << p[k] << " this " << t[k] << " from " << f;
				failures.push_back(o.str());
			}
		}
	}
	// Runs one node through the five vector forms, which differ in whether the primary slot and
	// the `this` slot are a run of four, a gathered set or a single value. Each result is compared
	// under exactly the slots that were passed in.
	void check(std::vector<uint16_t> const& node) {
		uint16_t const* n = node.data();
		auto const c = n[0] & trigger::code_mask;
		// The four sets are all empty, an ordinary run, duplicates mixed with an empty slot, and
		// scattered slots out of order. Duplicates and gaps cannot occur in a contiguous run, so
		// only the gathered forms meet them.
		std::vector<ve::int_vector> const gathered = {ve::int_vector(-1, -1, -1, -1), ve::int_vector(0, 1, 2, 3),
			ve::int_vector(5, 2, 2, -1), ve::int_vector(9, 6, 4, 17)};
		for(int32_t f : {-1, 0, 1, 3, 4}) {
			// Contiguous blocks start at multiples of four. These cover primary slots 0 to 19 and
			// `this` slots 0 to 11.
			for(int32_t pb : {0, 4, 8, 12, 16})
				for(int32_t tb : {0, 4, 8}) {
					auto got = trigger::contiguous_trigger_functions[c](n, ws, trigger::contiguous_slots(pb),
						trigger::contiguous_slots(tb), f);
					expect(n, "contiguous", got, {pb, pb + 1, pb + 2, pb + 3}, {tb, tb + 1, tb + 2, tb + 3}, f);
				}
			// The list includes the empty slot and provinces with special data: 2 holds two
			// armies, 6 is under rebel control, 9 has no owner and 13 is an end of both canals.
			for(int32_t p : {-1, 0, 1, 2, 3, 4, 5, 6, 9, 13}) {
				for(int32_t tb : {0, 4, 8})
					expect(n, "contiguous_this", trigger::contiguous_this_trigger_functions[c](n, ws, p,
						trigger::contiguous_slots(tb), f), {p, p, p, p}, {tb, tb + 1, tb + 2, tb + 3}, f);
				for(int32_t t : {-1, 0, 2, 3, 9})
					expect(n, "broadcast", trigger::broadcast_trigger_functions[c](n, ws, p, t, f), {p, p, p, p},
						{t, t, t, t}, f);
			}
			for(auto const& g : gathered) {
				std::array<int32_t, 4> const p = {g[0], g[1], g[2], g[3]};
				for(int32_t t : {-1, 1, 2, 9})
					expect(n, "gathered", trigger::gathered_trigger_functions[c](n, ws, trigger::gathered_slots(g), t, f), p,
						{t, t, t, t}, f);
				for(int32_t tb : {0, 8})
					expect(n, "gathered_contiguous_this",
						trigger::gathered_contiguous_this_trigger_functions[c](n, ws, trigger::gathered_slots(g),
							trigger::contiguous_slots(tb), f),
						p, {tb, tb + 1, tb + 2, tb + 3}, f);
			}
		}
	}
};

// The world is built once and shared by the tests of this suite. A test that changes it must put
// the old value back, or its result leaks into tests that run later.
class leaves_standing : public ::testing::Test {
protected:
	// release() hands ownership to the raw static pointer, so the teardown has to delete it.
	static void SetUpTestSuite() { world = make_rich_world().release(); }
	static void TearDownTestSuite() {
		delete world;
		world = nullptr;
	}
	static sys::state* world;
};
sys::state* leaves_standing::world = nullptr;

TEST_F(leaves_standing, every_code_is_defined_and_every_lane_equals_the_scalar_answer) {
	cross_form ch{*world, {}};
	for(uint16_t code = first_code; code <= last_code; ++code) {
		// ASSERT ends the test at the first undefined code, before its entries in the function
		// tables are called.
		ASSERT_TRUE(trigger::code_is_defined(code)) << code;
		for(auto const& payload : payloads(code))
			for(uint16_t assoc = 0; assoc < 8; ++assoc) {
				// The shift places 0 to 7 in bits 12 to 14, so all eight patterns are tried, from
				// 0x0000 to 0x7000. The codes stay below 4096 and cannot overlap these bits.
				std::vector<uint16_t> node{word(code, uint16_t(assoc << 12))};
				node.insert(node.end(), payload.begin(), payload.end());
				ch.check(node);
			}
	}
	for(auto const& f : ch.failures)
		ADD_FAILURE() << f;
}

// The slots follow the argument order of the scalar functions: primary, `this`, from, with -1 for
// an empty one. What a slot counts, such as nations, provinces, states or pops, depends on the
// code.
struct scalar_case {
	char const* what;
	std::vector<uint16_t> node;
	int32_t p;
	int32_t t;
	int32_t f;
	bool expected;
};

// The payload must have the length the code expects. The functions receive only a pointer to the
// first word and cannot tell where the vector ends.
std::vector<uint16_t> leaf(uint16_t code, uint16_t assoc, std::vector<uint16_t> payload = {}) {
	std::vector<uint16_t> r{word(code, assoc)};
	r.insert(r.end(), payload.begin(), payload.end());
	return r;
}

TEST_F(leaves_standing, scalar_answers_match_hand_computed_ones) {
	uint16_t const eq = association_eq, ne = association_ne, gt = association_gt, lt = association_lt;
	uint16_t const ge = association_ge, le = trigger::association_le;
	auto const fl = [](float f) { return float_words(f); };
	// Slots count from 0 and payload ids from 1, so {1} with p = 0 in the first case compares
	// culture 0 with nation 0. The table is built inside the test because the pop type case reads
	// its payload from the world, which does not exist before the suite is set up.
	std::vector<scalar_case> const cases = {
		// Cultures: the primary culture counts as accepted for `culture` but not for is_accepted_culture.
		{"35 primary culture accepted", leaf(tc::culture_nation, eq, {1}), 0, -1, -1, true},
		{"35 empty primary accepts no real culture", leaf(tc::culture_nation, eq, {1}), -1, -1, -1, false},
		{"219 primary culture without its bit", leaf(tc::is_accepted_culture_bool_pop, eq), 0, -1, -1, false},
		{"219 accepted culture", leaf(tc::is_accepted_culture_bool_pop, eq), 1, -1, -1, true},
		{"36 rebel culture equals pop culture", leaf(tc::culture_reb_pop, eq), 0, -1, 0, true},
		{"36 empty from gives the null culture", leaf(tc::culture_reb_pop, eq), 0, -1, -1, false},
		// Rank threshold (colonial_rank 16): rank 16 passes, 17 fails.
		{"70 rank at the threshold", leaf(tc::is_secondary_power_nation, eq), 0, -1, -1, true},
		{"70 rank above the threshold", leaf(tc::is_secondary_power_nation, eq), 3, -1, -1, false},
		{"71 faction of the type", leaf(tc::has_faction_nation, eq, {1}), 0, -1, -1, true},
		{"71 no faction, written no", leaf(tc::has_faction_nation, ne, {1}), 2, -1, -1, true},
		// Cultural unions never match null with null.
		{"74 holder of a union identity", leaf(tc::is_cultural_union_bool_nation, eq), 2, -1, -1, true},
		{"74 = no for a nation without union", leaf(tc::is_cultural_union_bool_nation, ne), 0, -1, -1, true},
		{"79 one side is the other's union", leaf(tc::is_cultural_union_nation_this_nation, eq), 2, 3, -1, true},
		{"79 two nations without unions", leaf(tc::is_cultural_union_nation_this_nation, eq), 5, 4, -1, false},
		{"81 group's union is the tag", leaf(tc::is_cultural_union_tag_nation, eq, {3}), 3, -1, -1, true},
		{"81 neither is a union identity", leaf(tc::is_cultural_union_tag_nation, eq, {6}), 0, -1, -1, false},
		{"85 this nation's group has the tag as union", leaf(tc::is_cultural_union_tag_this_nation, eq, {3}), -1, 2, -1, true},
		{"85 unheld non-union identity and non-union nation", leaf(tc::is_cultural_union_tag_this_nation, eq, {5}), -1, 0, -1, false},
		// Cores through the province list and through the pair index agree.
		{"93 core of the nation's identity", leaf(tc::is_core_nation, eq, {1}), 0, -1, -1, true},
		{"100 core by pair index", leaf(tc::is_core_tag_province, eq, {1}), 0, -1, -1, true},
		{"100 no such core", leaf(tc::is_core_tag_province, eq, {1}), 1, -1, -1, false},
		{"99 faction's defection target has a core", leaf(tc::is_core_reb_rebel, eq), 0, -1, 0, true},
		{"90 no ports gives 0", leaf(tc::blockade_nation, eq, fl(0.0f)), 0, -1, -1, true},
		{"104 empty from counts 0", leaf(tc::num_of_cities_from_nation, gt), 0, -1, -1, true},
		// `this` is the province (owner nation 1) or the state (owner nation 4), not the row of that number of the other kind.
		{"106 this province's owner", leaf(tc::num_of_cities_this_province, eq), 1, 3, -1, true},
		{"107 this state's owner", leaf(tc::num_of_cities_this_state, eq), 4, 4, -1, true},
		{"112 unowned province, unheld identity", leaf(tc::owned_by_tag_province, eq, {5}), 9, -1, -1, true},
		{"112 owned province, unheld identity", leaf(tc::owned_by_tag_province, eq, {5}), 0, -1, -1, false},
		{"119 unheld identity does not exist", leaf(tc::exists_tag, eq, {5}), -1, -1, -1, false},
		{"120 national flag set", leaf(tc::has_country_flag_nation, eq, {1}), 1, -1, -1, true},
		{"121 nation without capital", leaf(tc::continent_nation, eq, {1}), 4, -1, -1, false},
		// One-way relations.
		{"139 access from 0 to 1", leaf(tc::military_access_tag_nation, eq, {2}), 0, -1, -1, true},
		{"139 no access from 1 to 0", leaf(tc::military_access_tag_nation, eq, {1}), 1, -1, -1, false},
		{"166 neighbour", leaf(tc::neighbour_tag_nation, eq, {2}), 0, -1, -1, true},
		{"166 a nation is not its own neighbour", leaf(tc::neighbour_tag_nation, eq, {1}), 0, -1, -1, false},
		{"134 held cb without conditions", leaf(tc::casus_belli_from_nation, eq), 3, -1, 4, true},
		{"134 cb type needing a target at war, target at peace", leaf(tc::casus_belli_from_nation, eq), 4, -1, 5, false},
		{"134 cb type needing a target at war, target at war", leaf(tc::casus_belli_from_nation, eq), 4, -1, 0, true},
		{"146 NaN prestige fails ge", leaf(tc::prestige_from_nation, ge), 4, -1, 0, false},
		{"153 fort level", leaf(tc::has_building_fort_province, eq), 1, -1, -1, true},
		{"153 no fort", leaf(tc::has_building_fort_province, eq), 0, -1, -1, false},
		{"156 unowned province is empty", leaf(tc::empty_province, eq), 9, -1, -1, true},
		{"158 expired modifier still listed", leaf(tc::has_country_modifier_nation, eq, {2}), 0, -1, -1, true},
		{"161 nation without identity", leaf(tc::tag_tag_nation, eq, {5}), 4, -1, -1, false},
		{"162 two empty slots are equal", leaf(tc::tag_nation_this_nation, eq), -1, -1, -1, true},
		{"163 unowned this province", leaf(tc::tag_nation_this_province, eq), 0, 9, -1, false},
		// Units: every army counts; an unowned `this` province matches a rebel army.
		{"169 three regiments", leaf(tc::units_in_province_province, eq, {3}), 2, -1, -1, true},
		{"171 army of this nation", leaf(tc::units_in_province_this_nation, eq), 2, 1, -1, true},
		{"171 no army of this nation", leaf(tc::units_in_province_this_nation, eq), 2, 3, -1, false},
		{"172 rebel army and unowned this province", leaf(tc::units_in_province_this_province, eq), 2, 9, -1, true},
		{"175 opposite sides", leaf(tc::war_with_tag_nation, eq, {3}), 0, -1, -1, true},
		{"176 same side", leaf(tc::war_with_from_nation, eq), 0, -1, 1, false},
		{"181 never, written ne", leaf(tc::unit_in_battle_province, ne), 0, -1, -1, true},
		{"183 money only", leaf(tc::money_nation, eq, fl(200.0f)), 2, -1, -1, true},
		{"184 no revanchism gives 1", leaf(tc::lost_national_nation, eq, fl(1.0f)), 0, -1, -1, true},
		{"185 vassal", leaf(tc::is_vassal_nation, eq), 1, -1, -1, true},
		{"185 no overlord", leaf(tc::is_vassal_nation, eq), 0, -1, -1, false},
		{"187 ruling party ideology", leaf(tc::ruling_party_ideology_nation, eq, {2}), 0, -1, -1, true},
		{"188 other party name", leaf(tc::ruling_party_nation, eq, {0, 0}), 1, -1, -1, false},
		{"189 enabled ideology", leaf(tc::is_ideology_enabled, eq, {2}), -1, -1, -1, true},
		{"190 0 / 0 fails lt", leaf(tc::political_reform_want_nation, lt, fl(1.0f)), 3, -1, -1, false},
		{"190 0 / 0 passes ne", leaf(tc::political_reform_want_nation, ne, fl(1.0f)), 3, -1, -1, true},
		{"192 x / 0 is infinite", leaf(tc::social_reform_want_nation, ge, fl(1.0f)), 5, -1, -1, true},
		{"194 ships of all navies", leaf(tc::total_amount_of_ships_nation, eq, {3}), 0, -1, -1, true},
		{"195 plurality in script units", leaf(tc::plurality_nation, eq, fl(40.0f)), 0, -1, -1, true},
		{"196 no central provinces gives 0", leaf(tc::corruption_nation, eq, fl(0.0f)), 3, -1, -1, true},
		{"223 in no sphere, unheld identity", leaf(tc::in_sphere_tag_nation, eq, {5}), 0, -1, -1, true},
		{"229 produced commodity", leaf(tc::produces_nation, eq, {2}), 2, -1, -1, true},
		{"230 factory output in the state", leaf(tc::produces_state, eq, {3}), 2, -1, -1, true},
		{"232 never", leaf(tc::produces_pop, eq, {1}), 0, -1, -1, false},
		{"239 next option", leaf(tc::is_next_reform_issue_option_nation, eq, {2}), 0, -1, -1, true},
		{"239 not the next option", leaf(tc::is_next_reform_issue_option_nation, eq, {3}), 0, -1, -1, false},
		{"240 unowned pop's nation has no option", leaf(tc::is_next_reform_issue_option_pop, eq, {1}), 9, -1, -1, true},
		{"242 recruited share is 0", leaf(tc::recruited_percentage_nation, le, fl(0.0f)), 0, -1, -1, true},
		{"244 core of the pop's culture", leaf(tc::has_culture_core_bool_pop, eq), 4, -1, -1, false},
		{"245 nationalism against a word", leaf(tc::nationalism_province, eq, {3}), 3, -1, -1, true},
		{"246 other continent and region", leaf(tc::is_overseas_province, eq), 7, -1, -1, true},
		{"246 capital's continent", leaf(tc::is_overseas_province, eq), 1, -1, -1, false},
		{"247 rebel controlled", leaf(tc::controlled_by_rebels_province, eq), 6, -1, -1, true},
		{"255 empty from, no rebels", leaf(tc::controlled_by_reb_rebel, eq), 1, -1, -1, true},
		{"256 closed canal", leaf(tc::is_canal_enabled, eq, {1}), -1, -1, -1, false},
		{"256 open canal", leaf(tc::is_canal_enabled, eq, {2}), -1, -1, -1, true},
		{"257 state capital", leaf(tc::is_state_capital_province, eq), 0, -1, -1, true},
		{"257 not the capital", leaf(tc::is_state_capital_province, eq), 1, -1, -1, false},
		{"257 province without state", leaf(tc::is_state_capital_province, eq), 9, -1, -1, false},
		// Truces end strictly before their date.
		{"259 truce ending today", leaf(tc::truce_with_from_nation, eq), 0, -1, 3, false},
		{"259 truce ending later", leaf(tc::truce_with_from_nation, eq), 1, -1, 2, true},
		{"259 relation without truce", leaf(tc::truce_with_from_nation, eq), 1, -1, 3, false},
		{"258 unheld identity", leaf(tc::truce_with_tag_nation, eq, {5}), 0, -1, -1, false},
		{"271 pop type", leaf(tc::has_pop_type_pop, eq, {uint16_t(world->container.pop.poptype[nth<dcon::pop_id>(2)].value)}), 2, -1,
			-1, true},
		{"272 unowned land neighbour", leaf(tc::has_empty_adjacent_province_province, eq), 8, -1, -1, true},
		// Leader names compare as text: the second "Smith" id finds nation 1's leader.
		{"273 same text under another id", leaf(tc::has_leader_nation, eq, {2, 0}), 1, -1, -1, true},
		{"273 other name", leaf(tc::has_leader_nation, eq, {2, 0}), 2, -1, -1, false},
		{"273 no leader, written ne", leaf(tc::has_leader_nation, ne, {0, 0}), 3, -1, -1, true},
		{"274 player nation", leaf(tc::ai_nation, eq), 0, -1, -1, false},
		{"275 identity 4 releasable from nation 2", leaf(tc::can_create_vassals_nation, eq), 2, -1, -1, true},
		{"275 nation at war", leaf(tc::can_create_vassals_nation, eq), 0, -1, -1, false},
		{"276 releasable", leaf(tc::is_possible_vassal_tag_nation, eq, {5}), 2, -1, -1, true},
		{"276 not releasable", leaf(tc::is_possible_vassal_tag_nation, eq, {4}), 2, -1, -1, false},
		{"277 province id", leaf(tc::province_id_province, eq, {5}), 4, -1, -1, true},
		{"278 no overlord, unheld identity", leaf(tc::vassal_of_tag_nation, eq, {5}), 0, -1, -1, true},
	};
	for(auto const& c : cases) {
		// EXPECT lets the remaining cases run after a mismatch, and the label, which begins with
		// the code number, tells which one failed.
		EXPECT_EQ(trigger::scalar_trigger_functions[c.node[0] & trigger::code_mask](c.node.data(), *world, c.p, c.t, c.f),
			c.expected)
			<< c.what;
	}
}

// Case 70 shows nation 3, with rank 17, failing a threshold of 16. A threshold of -1 would reject
// every rank if compared directly, so it has to act as no limit at all, in the scalar and in the
// vector form.
TEST_F(leaves_standing, a_negative_colonial_rank_admits_every_rank) {
	float const saved = world->defines.colonial_rank;
	world->defines.colonial_rank = -1.0f;
	auto const node = leaf(tc::is_secondary_power_nation, association_eq);
	bool const high_rank = trigger::scalar_trigger_functions[tc::is_secondary_power_nation](node.data(), *world, 3, -1, -1);
	// Slots 0 to 3 hold the ranks 16, 2, 1 and 17, so the block contains ranks on both sides of
	// the usual threshold.
	auto const lanes = trigger::contiguous_trigger_functions[tc::is_secondary_power_nation](node.data(), *world, trigger::contiguous_slots(0),
		trigger::contiguous_slots(0), -1);
	// Restored before the checks, so the shared world is back in its usual state whatever they
	// find.
	world->defines.colonial_rank = saved;
	EXPECT_TRUE(high_rank);
	// Each lane has one bit, so 0xF means all four nations passed.
	EXPECT_EQ(lanes.bits(), 0xFu);
}

} // namespace

} // namespace trigger_eval_leaves_standing_test
