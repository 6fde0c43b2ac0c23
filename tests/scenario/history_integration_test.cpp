// The fixture world's history folder read at both bookmarks, its definitions filled by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "parsing/context/building_context.hpp"
#include "scenario/history.hpp"

namespace {

// Ends in a slash because relative paths are appended to it directly.
std::string const history_dir = std::string(ENGINE_TEST_DATA_DIR) + "/mini_world/history/";

// Binary mode hands the parsers the bytes as stored, with no line ending translation. EXPECT is
// used because ASSERT cannot return from a function that yields a value; a missing file therefore
// records a failure and gives an empty text.
std::string file_text(std::string const& path) {
	std::ifstream in(history_dir + path, std::ios::binary);
	EXPECT_TRUE(in.good()) << path;
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Numbers the names from 1 in list order, so the order of each list is part of the test data: in
// the commodity list grain becomes 3 and timber 6. Reordering a list changes the ids the tests
// expect. Id appears in no parameter, so callers have to spell out the template arguments.
template<typename V, typename Id>
void name_ids(V& map, std::initializer_list<char const*> names) {
	uint32_t i = 0;
	for(auto const* n : names)
		map.try_emplace(n, Id(typename Id::value_base_t(++i)));
}
// Numbers names as name_ids does, for maps whose entries are pending_content. The first member is
// left value-initialised and just the id is filled.
template<typename V, typename Id>
void name_pending(V& map, std::initializer_list<char const*> names) {
	uint32_t i = 0;
	for(auto const* n : names)
		map.try_emplace(n, parsers::pending_content<Id>{{}, Id(typename Id::value_base_t(++i))});
}

// The definitions the history names, with the ids the fixture's README gives.
struct mini_world {
	// Has to stay the first member: context and c are bound to the object it owns, and members are
	// initialised in the order they are declared.
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context context{*state};
	dcon::data_container& c = state->container;
	// One handler gathers the messages of all the files, so a test can prove the whole folder
	// reads cleanly with a single comparison.
	parsers::error_handler err;
	// The country files append here through their context; this struct stores the entries and does
	// not apply them.
	std::vector<parsers::pending_decision> decisions;

	// Sets the dates, fills the definitions, sizes the arrays and then reads the history. The
	// history refers to definitions by name, so a name added to the data files needs an entry here
	// first.
	explicit mini_world(sys::year_month_day bookmark) {
		auto& x = context;
		// The start date stays the same for both bookmarks and just the current date moves. It
		// comes first because the current date is computed relative to it.
		state->start_date = sys::days_from_civil(1836, 1, 1);
		state->current_date = sys::date(bookmark, state->start_date);
		EXPECT_TRUE(c.province_resize(8));
		// The index is the number used in the files and the value is the province id. File 4 maps
		// to 7, which moves 5, 6 and 7 down to ids 4, 5 and 6, so "5 - Belcastra.txt" fills
		// province 4. The tests use the ids on the right.
		for(int32_t n : {0, 1, 2, 3, 7, 4, 5, 6, 8})
			x.original_id_to_prov_id_map.push_back(dcon::province_id(uint16_t(n)));
		EXPECT_TRUE(c.national_identity_resize(5));
		// The position gives the identity id, ARN being 1 and REB 5. The party ranges below rely
		// on this order.
		char const* tags[] = {"ARN", "BEL", "COR", "DUL", "REB"};
		for(uint16_t i = 0; i < 5; ++i) {
			x.map_of_national_tags.try_emplace(nations::tag_to_identifying_int(tags[i][0], tags[i][1], tags[i][2]),
				dcon::national_identity_id(uint16_t(i + 1)));
			c.national_identity.name[dcon::national_identity_id(uint16_t(i + 1))] = state->add_key_utf8(tags[i]);
		}
		EXPECT_TRUE(c.commodity_resize(9));
		name_ids<decltype(x.map_of_commodity_names), dcon::commodity_id>(x.map_of_commodity_names,
			{"silverleaf", "muskets", "grain", "iron_ore", "wool", "timber", "steel", "cloth", "lamp_oil"});
		x.map_of_terrain_types.try_emplace("hills", parsers::terrain_entry{dcon::modifier_id(6), 0});
		name_ids<decltype(x.map_of_unit_types), dcon::unit_type_id>(x.map_of_unit_types,
			{"army_base", "navy_base", "artillery", "frigate", "infantry", "irregular"});
		EXPECT_TRUE(c.pop_type_resize(11));
		name_ids<decltype(x.map_of_poptypes), dcon::pop_type_id>(x.map_of_poptypes, {"aristocrats", "artisans", "bureaucrats",
			"capitalists", "clergymen", "clerks", "craftsmen", "farmers", "labourers", "officers", "soldiers"});
		// Must match the place of "soldiers" in the list above, the eleventh.
		state->culture_definitions.soldiers = dcon::pop_type_id(11);
		EXPECT_TRUE(c.culture_resize(4));
		name_ids<decltype(x.map_of_culture_names), dcon::culture_id>(x.map_of_culture_names, {"arnish", "belish", "corvan", "dulmish"});
		EXPECT_TRUE(c.religion_resize(3));
		name_ids<decltype(x.map_of_religion_names), dcon::religion_id>(x.map_of_religion_names, {"sunward", "tidekeeper", "deepkin"});
		EXPECT_TRUE(c.rebel_type_resize(2));
		name_pending<decltype(x.map_of_rebeltypes), dcon::rebel_type_id>(x.map_of_rebeltypes, {"separatists", "reactionaries"});
		EXPECT_TRUE(c.ideology_resize(3));
		name_pending<decltype(x.map_of_ideologies), dcon::ideology_id>(x.map_of_ideologies, {"conservative", "liberal", "reformist"});
		EXPECT_TRUE(c.factory_type_resize(2));
		name_ids<decltype(x.map_of_factory_names), dcon::factory_type_id>(x.map_of_factory_names, {"steel_mill", "musket_works"});
		EXPECT_TRUE(c.leader_trait_resize(4));
		name_ids<decltype(x.map_of_leader_traits), dcon::leader_trait_id>(x.map_of_leader_traits,
			{"steadfast", "old_guard", "no_personality", "no_background"});
		EXPECT_TRUE(c.cb_type_resize(1));
		name_pending<decltype(x.map_of_cb_types), dcon::cb_type_id>(x.map_of_cb_types, {"conquest"});
		EXPECT_TRUE(c.state_definition_resize(1));
		// Gives province 4 a state, so that the war goal in the war file can be checked against
		// state 1.
		c.province_set_state(dcon::province_id(4), dcon::state_definition_id(1));
		EXPECT_TRUE(c.government_type_resize(3));
		name_ids<decltype(x.map_of_governments), dcon::government_type_id>(x.map_of_governments,
			{"absolute_monarchy", "constitutional_monarchy", "republic"});
		name_ids<decltype(x.map_of_modifiers), dcon::modifier_id>(x.map_of_modifiers,
			{"nv_order", "nv_liberty", "nv_equality", "traditional_academic"});
		EXPECT_TRUE(c.technology_resize(3));
		name_pending<decltype(x.map_of_technologies), dcon::technology_id>(x.map_of_technologies,
			{"line_drill", "field_signals", "guild_ledgers"});
		EXPECT_TRUE(c.issue_resize(5));
		name_ids<decltype(x.map_of_issue_names), dcon::issue_id>(x.map_of_issue_names,
			{"trade_policy", "religious_policy", "voting_right", "press_rights", "civil_service"});
		EXPECT_TRUE(c.issue_option_resize(11));
		name_pending<decltype(x.map_of_ioptions), dcon::issue_option_id>(x.map_of_ioptions, {"protectionism", "free_trade",
			"pluralism", "secularism", "no_voting", "wealth_voting", "universal_voting", "censored_press", "free_press",
			"no_service", "trained_service"});
		EXPECT_TRUE(c.reform_resize(2));
		name_ids<decltype(x.map_of_reform_names), dcon::reform_id>(x.map_of_reform_names, {"drill_reform", "land_reform"});
		EXPECT_TRUE(c.reform_option_resize(4));
		name_pending<decltype(x.map_of_roptions), dcon::reform_option_id>(x.map_of_roptions,
			{"traditional_drill", "modern_drill", "old_tenure", "land_titles"});
		// Ids 1 and 2 are trade_policy and religious_policy, the first two names of the issue
		// list.
		state->culture_definitions.party_issues = {dcon::issue_id(1), dcon::issue_id(2)};
		// Parties as the country files and COR's template declare them, per identity.
		EXPECT_TRUE(c.political_party_resize(7));
		char const* parties[] = {"ARN_crown_league", "ARN_free_assembly", "BEL_old_order", "BEL_harbour_party", "COR_council",
			"COR_crown_loyalists", "DUL_home_rule"};
		for(uint16_t i = 0; i < 7; ++i)
			c.political_party.name[dcon::political_party_id(uint16_t(i + 1))] = state->add_key_utf8(parties[i]);
		// Each identity owns a run of consecutive party ids: ARN 1 to 2, BEL 3 to 4, COR 5 to 6
		// and DUL just 7. The names above must therefore stay grouped by tag. REB gets no range.
		uint16_t const first[] = {1, 3, 5, 7};
		uint8_t const count[] = {2, 2, 2, 1};
		for(uint16_t i = 0; i < 4; ++i) {
			c.national_identity.political_party_first[dcon::national_identity_id(uint16_t(i + 1))] = dcon::political_party_id(first[i]);
			c.national_identity.political_party_count[dcon::national_identity_id(uint16_t(i + 1))] = count[i];
		}
		EXPECT_TRUE(c.decision_resize(1));
		c.decision.name[dcon::decision_id(1)] = state->add_key_utf8("found_academy_title");

		// Has to follow the resizes above and precede the history, which writes values per
		// commodity, ideology and reform.
		dcon::size_all_arrays(*state);

		read_history(bookmark);
	}

	// Keeps the text alive while the reader consumes the generator, so a reader must not hold on
	// to either after it returns. The file name is set first, so that messages name the right
	// file. For a path without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the
	// whole path.
	template<typename F>
	void read_text(std::string const& path, F&& reader) {
		auto const text = file_text(path);
		err.file_name = path.substr(path.rfind('/') + 1);
		parsers::token_generator gen(text);
		reader(gen);
	}
	// Takes a plain function pointer because the province and pop CSV parsers share this
	// signature. They get the context directly, with no file context of their own.
	void read_csv(std::string const& path, void (*reader)(sys::state&, char const*, char const*, parsers::error_handler&,
											   parsers::scenario_building_context&)) {
		auto const text = file_text(path);
		err.file_name = path.substr(path.rfind('/') + 1);
		reader(*state, text.data(), text.data() + text.size(), err, context);
	}
	// The tag must be one of the five entered in the constructor, since the lookup result is
	// dereferenced without a check. Call it after the province history, which is what creates the
	// nations.
	dcon::nation_id nation_of(char const* tag) {
		return c.national_identity_get_holder(*context.map_of_national_tags.find(nations::tag_to_identifying_int(tag[0], tag[1], tag[2])));
	}

	// The builder's order of the history steps.
	void read_history(sys::year_month_day bookmark) {
		// Reading order decides the nation ids. This file is read before the province text files
		// and brings in DUL, which is why DUL becomes nation 1.
		read_csv("provinces/northland/frontier.csv", &parsers::parse_province_history_csv);
		for(auto const* path : {"provinces/northland/1 - Arnholt.txt", "provinces/northland/2 - Velmora.txt",
				"provinces/southland/5 - Belcastra.txt", "provinces/southland/6 - Corvain.txt"}) {
			auto const name = std::string_view(path).substr(std::string_view(path).rfind('/') + 1);
			auto const p = parsers::province_history_file_province(context, name);
			// A failed ASSERT leaves read_history alone; the constructor and the test body carry
			// on with a partly filled world, so the first failure reported is the one to look at.
			ASSERT_TRUE(p) << path;
			read_text(path, [&](parsers::token_generator& gen) {
				parsers::province_file_context ctx{context, p};
				parsers::parse_province_history_file(gen, err, ctx);
			});
		}
		// Each dated folder holds a text half and a CSV half, and both go into the same world.
		auto const pops_folder = [&](std::string const& folder) {
			read_text("pops/" + folder + "/north.txt", [&](parsers::token_generator& gen) { parsers::parse_pop_history_file(gen, err, context); });
			read_csv("pops/" + folder + "/south.csv", &parsers::parse_pop_history_csv);
		};
		// The bookmark's own folder is read first and the provinces it filled are marked, so that
		// the 1836 folder below fills just the others. Without the marks, province 1 would get
		// both sets of pops. For 1836 the two folders are the same one, and reading it here too
		// would double its pops.
		if(bookmark.year != 1836) {
			// Folder names carry no leading zeros: 1850, 6, 1 becomes "1850.6.1".
			pops_folder(std::to_string(bookmark.year) + "." + std::to_string(bookmark.month) + "." + std::to_string(bookmark.day));
			parsers::skip_pop_history_of_provinces_with_pops(context);
		}
		pops_folder("1836.1.1");
		// Runs for both bookmarks; in 1836 no marks were set by this function.
		parsers::clear_pop_history_skips(context);
		// Must come after the pops, because regiments are tied to the soldier pops of a province.
		std::vector<std::string> oob = {"units/ARN_oob.txt", "units/COR_oob.txt"};
		if(bookmark.year == 1836)
			oob.emplace_back("units/1836/BEL_oob.txt");
		for(auto const& path : oob) {
			// Takes the bare file name, whose tag selects the nation for everything in the file.
			auto const n = parsers::oob_file_nation(context, path.substr(path.rfind('/') + 1), err);
			ASSERT_TRUE(n) << path;
			read_text(path, [&](parsers::token_generator& gen) {
				parsers::oob_file_context ctx{context, n};
				parsers::parse_oob_file(gen, err, ctx);
			});
		}
		for(auto const* path : {"diplomacy/Alliances.txt", "diplomacy/Puppets.txt"})
			read_text(path, [&](parsers::token_generator& gen) { parsers::parse_diplomacy_history_file(gen, err, context); });
		for(auto const* path : {"countries/ARN - Arnland.txt", "countries/BEL - Belmark.txt", "countries/COR - Corvania.txt",
				"countries/DUL - Dulmere.txt"}) {
			// Unlike the army files, this lookup is given the path with its folder. The identity
			// is found first, and the nation is then taken from it.
			auto const identity = parsers::country_history_file_identity(context, path, err);
			ASSERT_TRUE(identity) << path;
			auto const n = parsers::country_history_nation(*state, identity);
			read_text(path, [&](parsers::token_generator& gen) {
				parsers::country_history_context ctx{context, identity, n, decisions};
				parsers::parse_country_history_file(gen, err, ctx);
			});
		}
		// Read last, when the nations, relations and state assignment that a war refers to are in
		// place.
		read_text("wars/Coast_War.txt", [&](parsers::token_generator& gen) {
			parsers::war_history_context ctx{context};
			parsers::parse_war_history_file(gen, err, ctx);
		});
	}
};

// Takes a province id and not a file number: province(4) is Belcastra, whose file is number 5.
dcon::province_id province(uint16_t id) {
	return dcon::province_id(id);
}

TEST(history_world, first_bookmark) {
	mini_world w(sys::year_month_day{1836, 1, 1});
	auto& c = w.c;
	EXPECT_EQ(w.err.errors(), "");
	EXPECT_EQ(w.err.warnings(), "");
	// Nations in the order the province history makes them.
	auto const arn = w.nation_of("ARN"), bel = w.nation_of("BEL"), cor = w.nation_of("COR"), dul = w.nation_of("DUL");
	// DUL comes from the CSV; the text files 1, 5 and 6 then bring in ARN, BEL and COR in that
	// order.
	EXPECT_EQ(dul, dcon::nation_id(1));
	EXPECT_EQ(arn, dcon::nation_id(2));
	EXPECT_EQ(bel, dcon::nation_id(3));
	EXPECT_EQ(cor, dcon::nation_id(4));
	// Indexed by province id minus 1. Province 6 has no owner, yet its trade good is still read,
	// as checked below.
	dcon::nation_id const owners[] = {arn, arn, dul, bel, cor, dcon::nation_id{}};
	for(uint16_t p = 1; p <= 6; ++p)
		EXPECT_EQ(c.province_ownership_get_nation(province(p)), owners[p - 1]) << p;
	EXPECT_EQ(c.province_control_get_nation(province(4)), bel);
	EXPECT_EQ(c.province.rgo[province(6)], dcon::commodity_id(4));
	EXPECT_EQ(c.province.building_level.get(province(1), dcon::province_building_type_key::from_index(1)), 1);
	EXPECT_FLOAT_EQ(c.province.rgo_max_size_per_good.get(province(1), dcon::commodity_id(3)), 2.0f);
	EXPECT_FLOAT_EQ(c.province.rgo_max_size_per_good.get(province(1), dcon::commodity_id(6)), 0.5f);
	EXPECT_FLOAT_EQ(c.province.party_loyalty.get(province(1), dcon::ideology_id(1)), 0.2f);
	EXPECT_EQ(c.factory_location_of_province(province(1)).size(), 1u);
	EXPECT_EQ(c.core_of_province(province(4)).size(), 2u);

	// Pops and one faction per owner and rebel type.
	EXPECT_FLOAT_EQ(c.pop.size[c.pop_location_of_province(province(1))[0]], 12000.0f);
	EXPECT_EQ(c.rebellion_within_of_ruler(dul).size(), 1u);
	EXPECT_EQ(c.rebellion_within_of_ruler(bel).size(), 1u);
	EXPECT_EQ(c.pop_location_of_province(province(6)).size(), 1u);

	// Armies, with regiments raised from province 1's soldiers; BEL's army comes from units/1836.
	EXPECT_EQ(c.army_size(), 3u);
	auto const arn_army = dcon::army_id(1);
	EXPECT_EQ(c.army_get_location(arn_army), province(1));
	auto const regiments = c.army_membership_of_army(arn_army);
	ASSERT_EQ(regiments.size(), 2u);
	// The second pop of province 1. The next check proves it is the soldiers pop before the
	// regiments are compared with it.
	auto const soldiers = c.pop_location_of_province(province(1))[1];
	EXPECT_EQ(c.pop.poptype[soldiers], dcon::pop_type_id(11));
	// Both regiments draw on the same pop, so one pop can supply more than one regiment.
	EXPECT_EQ(c.regiment_get_pop(regiments[0]), soldiers);
	EXPECT_EQ(c.regiment_get_pop(regiments[1]), soldiers);
	EXPECT_TRUE(c.army_get_general(arn_army));
	EXPECT_EQ(c.leader_size(), 3u);
	EXPECT_TRUE(c.navy_get_admiral(dcon::navy_id(1)));
	EXPECT_EQ(c.navy_get_location(dcon::navy_id(1)), province(5));

	// Relations, influence, truce; alliance and vassal.
	auto const arn_bel = c.find_diplomatic_relation(arn, bel);
	EXPECT_FLOAT_EQ(c.diplomatic_relation.value[arn_bel], 50.0f);
	EXPECT_TRUE(c.diplomatic_relation.are_allied.get(arn_bel));
	auto const gp = c.find_gp_relationship(bel, arn);
	EXPECT_EQ(c.gp_relationship.status[gp], 3);
	EXPECT_FLOAT_EQ(c.gp_relationship.influence[gp], 10.0f);
	auto const arn_cor = c.find_diplomatic_relation(arn, cor);
	EXPECT_FLOAT_EQ(c.diplomatic_relation.value[arn_cor], -80.0f);
	// The expected date is built from the same start date, since dates compare by their distance
	// from it.
	EXPECT_EQ(c.diplomatic_relation.truce_until[arn_cor], sys::date(sys::year_month_day{1837, 6, 1}, w.state->start_date));
	EXPECT_EQ(c.nation_get_ruler(dul), bel);

	// Country history.
	EXPECT_EQ(c.nation.capital[arn], province(1));
	EXPECT_EQ(c.nation.ruling_party[arn], dcon::political_party_id(1));
	// Party 6 is COR_crown_loyalists, the second in COR's range of 5 to 6.
	EXPECT_EQ(c.nation.ruling_party[cor], dcon::political_party_id(6));
	// Options are numbered across all reforms, so 3 is old_tenure, although it is the first of the
	// two land options.
	EXPECT_EQ(c.nation.reforms.get(dul, dcon::reform_id(2)), dcon::reform_option_id(3));
	// ASSERT stops the test here if the list is empty, as the next line reads element 0.
	ASSERT_EQ(w.decisions.size(), 1u);
	EXPECT_EQ(w.decisions[0].nation, arn);
	EXPECT_TRUE(c.find_unilateral_relationship(bel, arn));

	// The war: COR against BEL; ARN joins only later.
	ASSERT_EQ(c.war_size(), 1u);
	auto const war = dcon::war_id(1);
	EXPECT_EQ(c.war.primary_attacker[war], cor);
	EXPECT_EQ(c.war.primary_defender[war], bel);
	EXPECT_EQ(c.war_participant_size(), 2u);
	// State 1 is the one the constructor gave to province 4.
	EXPECT_EQ(c.wargoal.associated_state[dcon::wargoal_id(1)], dcon::state_definition_id(1));
}

TEST(history_world, second_bookmark_falls_back_per_province) {
	mini_world w(sys::year_month_day{1850, 6, 1});
	auto& c = w.c;
	EXPECT_EQ(w.err.errors(), "");
	EXPECT_EQ(w.err.warnings(), "");
	auto const arn = w.nation_of("ARN"), bel = w.nation_of("BEL"), cor = w.nation_of("COR"), dul = w.nation_of("DUL");
	// Arnholt's and Corvain's pops come from 1850.6.1 only; the other provinces from 1836.1.1.
	EXPECT_FLOAT_EQ(c.pop.size[c.pop_location_of_province(province(1))[0]], 14500.0f);
	// All six come from the 1850 folder; a larger count would mean the 1836 pops had been added on
	// top.
	EXPECT_EQ(c.pop_location_of_province(province(1)).size(), 6u);
	EXPECT_FLOAT_EQ(c.pop.size[c.pop_location_of_province(province(5))[0]], 6600.0f);
	// Provinces 2 and 3 are absent from the 1850 folder, so their pops show that the fallback
	// works province by province.
	EXPECT_EQ(c.pop_location_of_province(province(2)).size(), 2u);
	EXPECT_EQ(c.pop_location_of_province(province(3)).size(), 2u);
	EXPECT_EQ(c.province.building_level.get(province(1), dcon::province_building_type_key::from_index(1)), 2);
	// BEL still controls this province at the first bookmark, so this shows that a later dated
	// change was applied.
	EXPECT_EQ(c.province_control_get_nation(province(4)), cor);
	// One fewer than in 1836, because BEL's army file is read for that year alone.
	EXPECT_EQ(c.army_size(), 2u);
	// The bond to BEL seen at the first bookmark no longer holds at this date.
	EXPECT_FALSE(c.nation_get_ruler(dul));
	EXPECT_EQ(c.nation.ruling_party[arn], dcon::political_party_id(2));
	EXPECT_EQ(c.nation.ruling_party[bel], dcon::political_party_id(3));
	// COR and BEL as before, with ARN now having joined.
	EXPECT_EQ(c.war_participant_size(), 3u);
}

} // namespace
