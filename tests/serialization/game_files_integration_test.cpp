// Scenario and save files against the game state: round trips, checksums, refusals, autosave slots, dumps.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <memory>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/state.hpp"
#include "script/effect/codes.hpp"
#include "platform/user_folders.hpp"
#include "serialization/checksum.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "tests/serialization/state_image.hpp"
#include "tests/serialization/records_in_range.hpp"
#include "tests/serialization/stream_fixture.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/map_state.hpp"
#include "core/interface/interface_members.hpp"
#include "core/interface/ui_definitions.hpp"
#include "platform/file_system.hpp"

namespace game_files_integration_test {

namespace {

// Gives each test a filled state, a temporary home folder and the two property masks. Members are
// destroyed in reverse order, so the folder outlives the state.
struct game_files : ::testing::Test {
	test_support::temp_dir home;
	std::unique_ptr<sys::state> game = sys::make_state();
	dcon::property_mask scenario, save;

	void SetUp() override {
		// Must come before any write: the tests look for their output through folder(), which
		// builds its paths below this home.
		setenv("XDG_DOCUMENTS_DIR", home.path().c_str(), 1);
		dcon::make_scenario_mask(scenario);
		dcon::make_save_mask(save);
		// The rows have to exist before the next call can bring their values into range.
		stream_test::populate(game->container, 5, 30);
		stream_test::keep_records_in_range(*game);
		// The filled rows hold arbitrary keys: every condition and effect key names the sentinel word and
		// every value modifier key an empty record, so that the stores pass the load-time check.
		game->trigger_data = { 0x6934, 2, 3 };
		// 0x10000 entries give every 16-bit key value its own slot. All hold 0, so each one leads
		// to the first word of trigger_data; the effect table below does the same with its single
		// word.
		game->trigger_data_indices.assign(0x10000, 0);
		game->effect_data = { effect::no_effect_sentinel };
		game->effect_data_indices.assign(0x10000, 0);
		game->value_modifiers.assign(0xFFFF, {});
		// Two NUL-terminated texts, "a" at offset 0 and "b" at offset 2.
		game->key_buffer = { 'a', 0, 'b', 0 };
		ui::gfx_object sprite;
		sprite.number_of_frames = 3;
		game->ui_definitions.gfx.push_back(sprite);
		game->ui_definitions.gui.push_back(ui::make_element_definition(ui::element_kind::scrollbar));
		game->current_date = sys::date(400);
		game->game_seed = 1234;
		// The number of names matters more than the names: it sets how wide the matching flag data
		// is in a save, so the tests on flag counts start from these threes.
		game->national_definitions.flag_variable_names.assign(3, dcon::text_key(1));
		game->national_definitions.variable_names.assign(3, dcon::text_key(2));
		game->province_definitions.flag_variable_names.assign(3, dcon::text_key(2));
		game->local_player_nation = dcon::nation_id(1);
		// A fatal failure in SetUp keeps the test body from running, so no test goes on with half
		// a fixture.
		ASSERT_TRUE(game->file_roots.add_root("."));
	}
	std::filesystem::path folder(char const* name) { return home.path() / "Sorvelin Engine" / name; }
	// Reads the file unchanged into memory. A file that can't be opened gives an empty vector
	// rather than an error, so a missing file shows up as a mismatch in the comparisons that
	// follow.
	std::vector<uint8_t> file_bytes(std::filesystem::path const& p) {
		std::ifstream in(p, std::ios::binary);
		return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
	}
};

TEST_F(game_files, scenario_file_round_trips_and_digests_its_record_stream) {
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
	// The records are written again from the same state and digested here, so the stored checksum
	// is compared with an independent result over the plain stream, not over the file's bytes. 512
	// bits make the 64 bytes compared.
	auto stream = sys::write_record_stream(*game, scenario);
	auto digest = sys::blake2b_512(stream.data(), stream.size());
	EXPECT_EQ(std::memcmp(game->scenario_checksum.data(), digest.data, 64), 0);

	auto other = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*other, "x-0.bin"));
	EXPECT_EQ(other->scenario_checksum, game->scenario_checksum);
	EXPECT_EQ(other->scenario_counter, 1u);
	EXPECT_EQ(other->scenario_time_stamp, game->scenario_time_stamp);
	EXPECT_EQ(other->loaded_scenario_file, "x-0.bin");
	EXPECT_EQ(other->file_roots.roots(), game->file_roots.roots());
	EXPECT_EQ(other->trigger_data, game->trigger_data);
	ASSERT_EQ(other->ui_definitions.gfx.size(), 1u);
	EXPECT_EQ(other->ui_definitions.gfx[0].number_of_frames, 3);
	ASSERT_EQ(other->ui_definitions.gui.size(), 1u);
	// Compares the raw bytes of the whole element, so a difference in any of its fields counts,
	// not only in those with an accessor.
	EXPECT_EQ(std::memcmp(&other->ui_definitions.gui[0], &game->ui_definitions.gui[0], sizeof(ui::element_definition)), 0);
	EXPECT_EQ(other->current_date, game->current_date);
	// Comparing the streams covers every column of a mask at once; a column added to a mask is
	// checked here without a new line.
	EXPECT_EQ(sys::write_record_stream(*other, scenario), stream);
	EXPECT_EQ(sys::write_record_stream(*other, save), sys::write_record_stream(*game, save));

	// The starting game alone, for this scenario only.
	other->current_date = sys::date(1);
	ASSERT_TRUE(sys::read_scenario_save_section(*other, "x-0.bin"));
	EXPECT_EQ(other->current_date, game->current_date);
	// XOR with 1 is certain to change the byte. The file was accepted just before, so only the
	// checksum can be the cause of the refusal.
	other->scenario_checksum[0] ^= 1;
	EXPECT_FALSE(sys::read_scenario_save_section(*other, "x-0.bin"));
}

// Members that only the sections carry: each set here must come back from the file.
TEST_F(game_files, definitions_and_map_data_outside_the_records_read_back) {
	auto& md = game->world_map;
	// A map of 2 by 1 pixels, so the arrays per pixel have two entries. The pixels belong to
	// provinces 1 and 2, which is why the land counts are 0 for index 0 and 1 for each of the two
	// provinces.
	md.size_x = 2;
	md.size_y = 1;
	md.province_id_map = { 1, 2 };
	md.terrain_id_by_pixel = { 3, 255 };
	md.land_pixels_by_province = { 0, 1, 1 };
	md.diagonal_border_identifiers = { 4, 0 };
	md.river_vertices.push_back(map::textured_line_vertex{ { 32767, 16383 }, { -5, 7 }, 255, 0, 4000 });
	md.coastal_starts = { 0 };
	md.border_records.push_back(map::border_record{ 0, 2, dcon::province_adjacency_id(1) });
	auto& cd = game->culture_definitions;
	cd.officers = dcon::pop_type_id(2);
	cd.officer_leadership_points = 3;
	auto& mil = game->military_definitions;
	mil.infantry = dcon::unit_type_id(3);
	mil.first_background_trait = dcon::leader_trait_id(4);
	mil.recruitable_pop_type = dcon::pop_type_id(1);
	mil.world_wars_enabled = 1;
	mil.unit_definitions.resize(3);
	auto& nd = game->national_definitions;
	nd.global_flag_variable_names = { dcon::text_key(1), dcon::text_key(3), dcon::text_key(1), dcon::text_key(3),
		dcon::text_key(1), dcon::text_key(3), dcon::text_key(1), dcon::text_key(3), dcon::text_key(1) };
	// Nine flags need a second byte when packed eight to a byte. Only the ninth, index 8, is set,
	// so losing that second byte would show.
	nd.global_flag_variables.assign(9, false);
	nd.global_flag_variables[8] = true;
	nd.triggered_modifiers.push_back(sys::triggered_modifier{ dcon::modifier_id(2), dcon::trigger_key(1) });
	nd.very_easy_player = dcon::modifier_id(5);
	nd.in_bankrupcy = dcon::modifier_id(6);
	nd.flashpoint_focus = dcon::national_focus_id(1);
	nd.flashpoint_amount = 0.5f;
	nd.on_battle_lost.push_back(sys::fixed_province_event{ 10, dcon::provincial_event_id(1), dcon::trigger_key(2), 0 });
	nd.on_election_finished.push_back(sys::fixed_event{ 20, dcon::national_event_id(2), dcon::trigger_key{}, 0 });
	auto& pd = game->province_definitions;
	// The second entry is a default id, here and in the next list, so an entry that names nothing
	// must also keep its place and come back as it was.
	pd.canals = { dcon::province_adjacency_id(2), dcon::province_adjacency_id{} };
	pd.canal_provinces = { dcon::province_id(3), dcon::province_id{} };
	pd.terrain_gfx.emplace(dcon::modifier_id(7), dcon::gfx_object_id(1));
	pd.first_sea_province = dcon::province_id(4);
	pd.oceania = dcon::modifier_id(8);
	game->font_collection.font_names = { { 0x112, 1 }, { 0x10, 3 } };
	game->crisis_state.type = 2;
	game->crisis_state.primary_defender = dcon::nation_id(3);
	game->crisis_state.phase = 3;
	game->crisis_state.asked_index = 2;
	game->crisis_state.liberation_tag = dcon::national_identity_id(4);
	game->crisis_state.war = dcon::war_id(5);
	game->crisis_state.target = dcon::nation_id(2); // not kept
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));

	auto other = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*other, "x-0.bin"));
	auto const& om = other->world_map;
	EXPECT_EQ(om.size_x, 2u);
	EXPECT_EQ(om.province_id_map, md.province_id_map);
	EXPECT_EQ(om.terrain_id_by_pixel, md.terrain_id_by_pixel);
	EXPECT_EQ(om.land_pixels_by_province, md.land_pixels_by_province);
	EXPECT_EQ(om.diagonal_border_identifiers, md.diagonal_border_identifiers);
	ASSERT_EQ(om.river_vertices.size(), 1u);
	EXPECT_EQ(om.river_vertices[0].normal[0], -5);
	EXPECT_EQ(om.river_vertices[0].distance, 4000);
	EXPECT_EQ(om.coastal_starts, md.coastal_starts);
	ASSERT_EQ(om.border_records.size(), 1u);
	EXPECT_EQ(om.border_records[0].adj, dcon::province_adjacency_id(1));
	EXPECT_EQ(other->culture_definitions.officers, cd.officers);
	EXPECT_EQ(other->culture_definitions.officer_leadership_points, 3);
	auto const& om2 = other->military_definitions;
	EXPECT_EQ(om2.infantry, mil.infantry);
	EXPECT_EQ(om2.first_background_trait, mil.first_background_trait);
	EXPECT_EQ(om2.recruitable_pop_type, mil.recruitable_pop_type);
	EXPECT_EQ(om2.world_wars_enabled, 1);
	EXPECT_EQ(om2.unit_definitions.size(), 3u);
	auto const& on = other->national_definitions;
	EXPECT_EQ(on.global_flag_variable_names, nd.global_flag_variable_names);
	EXPECT_EQ(on.global_flag_variables, nd.global_flag_variables);
	ASSERT_EQ(on.triggered_modifiers.size(), 1u);
	EXPECT_EQ(on.triggered_modifiers[0].trigger, dcon::trigger_key(1));
	EXPECT_EQ(on.very_easy_player, nd.very_easy_player);
	EXPECT_EQ(on.in_bankrupcy, nd.in_bankrupcy);
	EXPECT_EQ(on.flashpoint_focus, nd.flashpoint_focus);
	EXPECT_EQ(on.flashpoint_amount, 0.5f);
	ASSERT_EQ(on.on_battle_lost.size(), 1u);
	EXPECT_EQ(on.on_battle_lost[0].condition, dcon::trigger_key(2));
	ASSERT_EQ(on.on_election_finished.size(), 1u);
	EXPECT_EQ(on.on_election_finished[0].id, dcon::national_event_id(2));
	auto const& op = other->province_definitions;
	EXPECT_EQ(op.canals, pd.canals);
	EXPECT_EQ(op.canal_provinces, pd.canal_provinces);
	EXPECT_EQ(op.terrain_gfx, pd.terrain_gfx);
	EXPECT_EQ(op.flag_variable_names, pd.flag_variable_names);
	EXPECT_EQ(op.first_sea_province, pd.first_sea_province);
	EXPECT_EQ(op.oceania, pd.oceania);
	EXPECT_EQ(other->font_collection.font_names, game->font_collection.font_names);
	EXPECT_EQ(other->crisis_state.type, 2);
	EXPECT_EQ(other->crisis_state.primary_defender, dcon::nation_id(3));
	EXPECT_EQ(other->crisis_state.phase, 3u);
	EXPECT_EQ(other->crisis_state.asked_index, 2u);
	EXPECT_EQ(other->crisis_state.liberation_tag, dcon::national_identity_id(4));
	EXPECT_EQ(other->crisis_state.war, dcon::war_id(5));
	// The writer held nation 2 here. The default id in the fresh reader shows that the file
	// doesn't carry this member.
	EXPECT_EQ(other->crisis_state.target, dcon::nation_id{});

	// The same state writes the same bytes, whatever order its hash containers hold.
	std::vector<uint8_t> first, second;
	// Both calls get the same 1 and 99, so the numbers passed in can't make the two images differ;
	// what remains is the content of the two states.
	ASSERT_TRUE(sys::make_scenario_file(*game, 1, 99, first));
	// The seed is made equal by hand for the same reason: the comparison below is byte for byte,
	// and a different seed must not decide it.
	other->game_seed = game->game_seed;
	ASSERT_TRUE(sys::make_scenario_file(*other, 1, 99, second));
	EXPECT_EQ(first, second);
}

// A save section is read only with the widths that the loaded scenario gives its counted keys.
TEST_F(game_files, saves_with_other_flag_counts_are_refused) {
	// Nine global flags take two bytes. Going down to eight in the last case crosses the byte
	// border, while going from nine to ten would leave the width as it is.
	game->national_definitions.global_flag_variable_names.assign(9, dcon::text_key(1));
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
	ASSERT_TRUE(sys::write_save_file(*game, sys::save_kind::autosave, ""));
	// One way of changing the counts. The lambdas capture nothing, so they convert to plain
	// function pointers.
	struct change {
		char const* what;
		void (*apply)(sys::state&);
	};
	change const cases[] = {
		{ "a province flag more", [](sys::state& s) { s.province_definitions.flag_variable_names.push_back(dcon::text_key(1)); } },
		{ "a national flag less", [](sys::state& s) { s.national_definitions.flag_variable_names.pop_back(); } },
		{ "global flags in one byte", [](sys::state& s) { s.national_definitions.global_flag_variable_names.resize(8); } },
	};
	for(auto const& c : cases) {
		// Every case starts from a fresh state and first reads the save with the counts unchanged.
		// That read has to succeed, or the refusal after the change would prove nothing.
		auto other = sys::make_state();
		ASSERT_TRUE(sys::read_scenario_file(*other, "x-0.bin"));
		ASSERT_TRUE(sys::read_save_file(*other, "autosave_0.bin")) << c.what;
		// Changes only the lists of names. The scenario checksum stays as loaded, so the refusal
		// comes from the widths and not from the test for a foreign scenario.
		c.apply(*other);
		EXPECT_FALSE(sys::read_save_file(*other, "autosave_0.bin")) << c.what;
	}
}

// Loading is all or nothing: a refused file must leave the target as it was, which is checked by
// comparing images of the state taken before and after.
TEST_F(game_files, damaged_scenario_files_leave_the_state_untouched) {
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
	auto bytes = file_bytes(folder("scenarios") / "x-0.bin");
	auto other = sys::make_state();
	// A date unlike that of a fresh state, so that a failed load which resets the state is noticed
	// as well as one that fills it in part.
	other->current_date = sys::date(77);
	auto const before = state_test::image_of(*other);
	// The cuts run from an empty file to one that lacks only its last byte, so that the refusal is
	// tried early, in the middle and at the very end of reading.
	for(size_t cut : { size_t(0), size_t(84), size_t(100), bytes.size() / 2, bytes.size() - 1 }) {
		// The stream is a temporary: it is closed and flushed at the end of this statement, before
		// the file is read. Opening it also truncates what the previous cut left.
		std::ofstream(folder("scenarios") / "cut.bin", std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(cut));
		EXPECT_FALSE(sys::read_scenario_file(*other, "cut.bin")) << cut;
		EXPECT_TRUE(state_test::image_of(*other) == before) << cut;
	}
	EXPECT_FALSE(sys::read_scenario_file(*other, "missing.bin"));
	EXPECT_FALSE(sys::read_scenario_file(*other, "../x-0.bin"));

	// A start day at the end of the day numbers would overflow every date conversion.
	game->start_date = std::numeric_limits<int64_t>::max() - 5;
	// Writing accepts this start day; the refusal belongs to the reader.
	ASSERT_TRUE(sys::write_scenario_file(*game, "far.bin", 1));
	EXPECT_FALSE(sys::read_scenario_file(*other, "far.bin"));
	EXPECT_TRUE(state_test::image_of(*other) == before);

	// The starting game of a scenario file whose save section is refused changes nothing either.
	ASSERT_TRUE(sys::read_scenario_file(*other, "x-0.bin"));
	std::ofstream(folder("scenarios") / "x-0.bin", std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size() - 1));
	auto const loaded = state_test::image_of(*other);
	EXPECT_FALSE(sys::read_scenario_save_section(*other, "x-0.bin"));
	EXPECT_TRUE(state_test::image_of(*other) == loaded);
}

TEST_F(game_files, saves_belong_to_their_scenario_and_autosaves_rotate) {
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
	game->autosave_slot = 0;
	// There are 16 slots. Starting at 0, the first 16 saves fill 0 to 15, the 17th writes slot 0
	// again, and the next one due is slot 1.
	for(int i = 0; i < 17; ++i)
		ASSERT_TRUE(sys::write_save_file(*game, sys::save_kind::autosave, ""));
	EXPECT_EQ(game->autosave_slot, 1u);
	for(int n = 0; n < 16; ++n)
		EXPECT_TRUE(std::filesystem::exists(folder("saved games") / ("autosave_" + std::to_string(n) + ".bin"))) << n;

	auto other = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*other, "x-0.bin"));
	// Moves the date away from the saved one, so that finding it equal afterwards can only be the
	// work of the read.
	other->current_date = sys::date(1);
	ASSERT_TRUE(sys::read_save_file(*other, "autosave_0.bin"));
	EXPECT_EQ(other->current_date, game->current_date);
	EXPECT_EQ(other->game_seed, 1234u);
	EXPECT_EQ(sys::write_record_stream(*other, save), sys::write_record_stream(*game, save));

	// Flips one bit of the checksum. The same file was accepted a moment ago, so nothing else can
	// explain the refusal.
	other->scenario_checksum[5] ^= 0x10; // another scenario
	EXPECT_FALSE(sys::read_save_file(*other, "autosave_0.bin"));
}

TEST_F(game_files, saves_write_the_economy_dumps_only_while_switched_on) {
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
	// Saved once with the switch off. The missing file here proves that the dumps found later come
	// from the second save.
	ASSERT_TRUE(sys::write_save_file(*game, sys::save_kind::normal, ""));
	EXPECT_FALSE(std::filesystem::exists(folder("data_dumps") / "economy_dump.txt"));

	game->console_cheats.economy_dump = 1;
	game->console_cheats.prices_dump_text = "grain;1.5\n";
	ASSERT_TRUE(sys::write_save_file(*game, sys::save_kind::autosave, ""));
	// All five files have to appear, including those for which no text was set. Only the prices
	// file is compared by content, which must be the text as given.
	for(char const* name : { "economy_dump.txt", "prices_dump.txt", "demand_dump.txt", "supply_dump.txt", "demand_by_category_dump.txt" })
		EXPECT_TRUE(std::filesystem::exists(folder("data_dumps") / name)) << name;
	EXPECT_EQ(test_support::read_file(folder("data_dumps") / "prices_dump.txt"), "grain;1.5\n");
}

TEST_F(game_files, dumps_hold_what_the_checksums_digest) {
	ASSERT_TRUE(sys::write_out_of_sync_dump(*game));
	ASSERT_TRUE(sys::write_scenario_dump(*game));
	ASSERT_TRUE(sys::write_unsaved_dump(*game));
	auto save_bin = file_bytes(folder("oos") / "save.bin");
	// save.bin is the bare record stream under the save mask, so two such dumps can be compared
	// directly. The two all_ files hold whole sections instead, which the section readers below
	// take.
	EXPECT_EQ(save_bin, sys::write_record_stream(*game, save));
	auto all_save = file_bytes(folder("oos") / "all_save.bin");
	auto all_scen = file_bytes(folder("oos") / "all_scen.bin");
	auto copy = sys::make_state();
	// The scenario section has to be read first: it gives the copy the counts that determine the
	// widths in the save section.
	ASSERT_TRUE(sys::read_scenario_section(all_scen.data(), all_scen.data() + all_scen.size(), *copy));
	EXPECT_TRUE(sys::read_save_section(all_save.data(), all_save.data() + all_save.size(), *copy));
	// Dumping again must give the same bytes. This would fail if writing a dump changed the state,
	// or if the file were appended to instead of replaced.
	ASSERT_TRUE(sys::write_out_of_sync_dump(*game));
	EXPECT_EQ(file_bytes(folder("oos") / "save.bin"), save_bin);
}

// The scan that follows a section while it is decompressed accepts every prefix of a section the
// game wrote, walks its members and all of its records, and finds no record it does not know.
TEST_F(game_files, sections_written_pass_the_scan_at_every_prefix) {
	(void)game->add_unit_name("Ney");
	// Puts something into the members before the records, so the walk has more than zero counts to
	// step over.
	game->pending_national_events.resize(3);
	for(bool scenario_section : { true, false }) {
		auto const sizes = scenario_section ? sys::sizeof_scenario_section(*game) : sys::sizeof_save_section(*game);
		std::vector<uint8_t> bytes(size_t(sizes.total));
		auto const end = scenario_section ? sys::write_scenario_section(bytes.data(), *game)
										  : sys::write_save_section(bytes.data(), *game);
		// The computed total serves as room to write in; the section ends where the writer
		// stopped, and the scan must be given that length.
		bytes.resize(size_t(end - bytes.data()));
		auto const other = sys::make_state(); // the walk lends any state's members
		sys::section_scan scan{ *other, scenario_section, bytes.size() };
		// The step grows with the prefix: lengths 0 to 7 are all tried, then 9, 11, 13, 15, 18 and
		// so on. Short prefixes, where the counts arrive piece by piece, are covered closely
		// without a long run over the rest.
		for(size_t produced = 0; produced < bytes.size(); produced += 1 + produced / 7)
			ASSERT_TRUE(scan.consistent_so_far(bytes.data(), produced)) << scenario_section << " " << produced;
		// The loop stops before the full length, so the complete section is checked on its own.
		// Its last record must then end exactly at the section's end.
		ASSERT_TRUE(scan.consistent_so_far(bytes.data(), bytes.size())) << scenario_section;
		EXPECT_TRUE(scan.members_done);
		EXPECT_EQ(scan.next_record, bytes.size());
		EXPECT_EQ(scan.unknown_records, 0u);
		// The first record stating more data than the section has left is refused as soon as its
		// header has arrived, and so is a members count that needs more than the whole section.
		auto damaged = bytes;
		// The first record begins at sizes.members with its 8-byte data size. Stating the length
		// of the whole section there must overrun, since the members and the header already take
		// part of it.
		uint64_t const past = bytes.size();
		std::memcpy(damaged.data() + sizes.members, &past, 8);
		// A scan keeps its progress between calls, so each damaged copy needs a new one.
		sys::section_scan record_past{ *other, scenario_section, bytes.size() };
		EXPECT_FALSE(record_past.consistent_so_far(damaged.data(), size_t(sizes.members) + 200)) << scenario_section;
		if(!scenario_section) {
			damaged = bytes;
			// Even at one byte per character this can't fit, as the count itself takes 4 bytes of
			// the section. The first 64 bytes are enough to refuse it.
			uint32_t const huge = uint32_t(bytes.size());
			std::memcpy(damaged.data(), &huge, 4); // the count of the unit names' text
			sys::section_scan count_past{ *other, false, bytes.size() };
			EXPECT_FALSE(count_past.consistent_so_far(damaged.data(), 64));
		}
	}
}

// The text keys stay found by their text through every load: a scenario's keys move into the state,
// and a save read (accepted or refused) borrows the scenario members for its read and gives them back;
// the scratch state that lent and borrowed them then reads another scenario whose keys it finds too.
TEST_F(game_files, text_keys_are_found_after_every_load) {
	// Drops the raw text of the fixture, so that the buffer holds only words that went in through
	// add_key_utf8.
	game->key_buffer.clear();
	std::vector<std::string> const words = { "alpha", "beta", "gamma_delta" };
	for(auto const& w : words)
		(void)game->add_key_utf8(w);
	std::vector<uint8_t> scen;
	std::vector<uint8_t> saved;
	ASSERT_TRUE(sys::make_scenario_file(*game, 1, 5, scen));
	ASSERT_TRUE(sys::make_save_file(*game, "k", 6, saved));
	// A word must be found, and under the same key as in the writing state, since stored keys
	// would otherwise point to other text. A word never added must stay unknown, which catches a
	// lookup that matches too much.
	auto const finds_every_word = [&](sys::state const& s) {
		for(auto const& w : words)
			if(!s.find_key(w) || s.find_key(w) != game->find_key(w))
				return false;
		return !s.find_key("epsilon");
	};
	auto other = sys::make_state();
	// The same scratch state serves several reads in turn, so anything an earlier read left in it
	// would affect the later ones.
	auto scratch = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*other, scen.data(), scen.size(), "k.bin", *scratch));
	EXPECT_TRUE(finds_every_word(*other));
	ASSERT_TRUE(sys::read_save_file(*other, saved.data(), saved.size(), "k.bin", *scratch));
	EXPECT_TRUE(finds_every_word(*other));
	auto refused = saved;
	refused.resize(refused.size() - 1);
	EXPECT_FALSE(sys::read_save_file(*other, refused.data(), refused.size(), "k.bin", *scratch));
	EXPECT_TRUE(finds_every_word(*other));
	// A save whose records are refused only after the members were lent for the read.
	game->pending_national_events.push_back({});
	game->pending_national_events.back().e = dcon::national_event_id(dcon::national_event_id::value_base_t(60000));
	std::vector<uint8_t> bad_event;
	ASSERT_TRUE(sys::make_save_file(*game, "k", 7, bad_event));
	// Takes the bad event out again, so that game is back to what the accepted save was made from
	// and can be compared with other below.
	game->pending_national_events.pop_back();
	EXPECT_FALSE(sys::read_save_file(*other, bad_event.data(), bad_event.size(), "k.bin", *scratch));
	EXPECT_TRUE(finds_every_word(*other));
	// Two reads have been refused since the accepted one, and the records must still be those of
	// that save.
	EXPECT_TRUE(sys::write_record_stream(*other, save) == sys::write_record_stream(*game, save));

	auto third = sys::make_state();
	// Here the scratch state is one that already holds a loaded game, and in the next read the
	// former scratch becomes the target. Neither role may depend on a state being fresh.
	ASSERT_TRUE(sys::read_scenario_file(*third, scen.data(), scen.size(), "k.bin", *other));
	EXPECT_TRUE(finds_every_word(*third));
	ASSERT_TRUE(sys::read_scenario_file(*scratch, scen.data(), scen.size(), "k.bin", *third));
	EXPECT_TRUE(finds_every_word(*scratch));
}

} // namespace

} // namespace game_files_integration_test
