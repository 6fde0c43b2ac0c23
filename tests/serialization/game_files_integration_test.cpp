// Scenario and save files against the game state: round trips, checksums, refusals, autosave slots, dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/state.hpp"
#include "platform/user_folders.hpp"
#include "serialization/checksum.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "tests/serialization/state_image.hpp"
#include "tests/serialization/stream_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct game_files : ::testing::Test {
	test_support::temp_dir home;
	std::unique_ptr<sys::state> game = sys::make_state();
	dcon::property_mask scenario, save;

	void SetUp() override {
		setenv("XDG_DOCUMENTS_DIR", home.path().c_str(), 1);
		dcon::make_scenario_mask(scenario);
		dcon::make_save_mask(save);
		stream_test::populate(game->container, 5, 30);
		// The filled rows hold arbitrary keys: every condition and effect key names the sentinel word and
		// every value modifier key an empty record, so that the stores pass the load-time check.
		game->trigger_data = { 0x6934, 2, 3 };
		game->trigger_data_indices.assign(0x10000, 0);
		game->effect_data = { 0 };
		game->effect_data_indices.assign(0x10000, 0);
		game->value_modifiers.assign(0xFFFF, {});
		game->key_buffer = { 'a', 0, 'b', 0 };
		ui::gfx_object sprite;
		sprite.number_of_frames = 3;
		game->ui_definitions.gfx.push_back(sprite);
		game->ui_definitions.gui.push_back(ui::make_element_definition(ui::element_kind::scrollbar));
		game->current_date = sys::date(400);
		game->game_seed = 1234;
		game->national_definitions.flag_variable_names.assign(3, dcon::text_key(1));
		game->national_definitions.variable_names.assign(3, dcon::text_key(2));
		game->local_player_nation = dcon::nation_id(1);
		ASSERT_TRUE(game->file_roots.add_root("."));
	}
	std::filesystem::path folder(char const* name) { return home.path() / "Sorvelin Engine" / name; }
	std::vector<uint8_t> file_bytes(std::filesystem::path const& p) {
		std::ifstream in(p, std::ios::binary);
		return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
	}
};

TEST_F(game_files, scenario_file_round_trips_and_digests_its_record_stream) {
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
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
	EXPECT_EQ(std::memcmp(&other->ui_definitions.gui[0], &game->ui_definitions.gui[0], sizeof(ui::element_definition)), 0);
	EXPECT_EQ(other->current_date, game->current_date);
	EXPECT_EQ(sys::write_record_stream(*other, scenario), stream);
	EXPECT_EQ(sys::write_record_stream(*other, save), sys::write_record_stream(*game, save));

	// The starting game alone, for this scenario only.
	other->current_date = sys::date(1);
	ASSERT_TRUE(sys::read_scenario_save_section(*other, "x-0.bin"));
	EXPECT_EQ(other->current_date, game->current_date);
	other->scenario_checksum[0] ^= 1;
	EXPECT_FALSE(sys::read_scenario_save_section(*other, "x-0.bin"));
}

TEST_F(game_files, damaged_scenario_files_leave_the_state_untouched) {
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
	auto bytes = file_bytes(folder("scenarios") / "x-0.bin");
	auto other = sys::make_state();
	other->current_date = sys::date(77);
	auto const before = state_test::image_of(*other);
	for(size_t cut : { size_t(0), size_t(84), size_t(100), bytes.size() / 2, bytes.size() - 1 }) {
		std::ofstream(folder("scenarios") / "cut.bin", std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(cut));
		EXPECT_FALSE(sys::read_scenario_file(*other, "cut.bin")) << cut;
		EXPECT_TRUE(state_test::image_of(*other) == before) << cut;
	}
	EXPECT_FALSE(sys::read_scenario_file(*other, "missing.bin"));
	EXPECT_FALSE(sys::read_scenario_file(*other, "../x-0.bin"));

	// A start day at the end of the day numbers would overflow every date conversion.
	game->start_date = std::numeric_limits<int64_t>::max() - 5;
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
	for(int i = 0; i < 17; ++i)
		ASSERT_TRUE(sys::write_save_file(*game, sys::save_kind::autosave, ""));
	EXPECT_EQ(game->autosave_slot, 1u);
	for(int n = 0; n < 16; ++n)
		EXPECT_TRUE(std::filesystem::exists(folder("saved games") / ("autosave_" + std::to_string(n) + ".bin"))) << n;

	auto other = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*other, "x-0.bin"));
	other->current_date = sys::date(1);
	ASSERT_TRUE(sys::read_save_file(*other, "autosave_0.bin"));
	EXPECT_EQ(other->current_date, game->current_date);
	EXPECT_EQ(other->game_seed, 1234u);
	EXPECT_EQ(sys::write_record_stream(*other, save), sys::write_record_stream(*game, save));

	other->scenario_checksum[5] ^= 0x10; // another scenario
	EXPECT_FALSE(sys::read_save_file(*other, "autosave_0.bin"));
}

TEST_F(game_files, saves_write_the_economy_dumps_only_while_switched_on) {
	ASSERT_TRUE(sys::write_scenario_file(*game, "x-0.bin", 1));
	ASSERT_TRUE(sys::write_save_file(*game, sys::save_kind::normal, ""));
	EXPECT_FALSE(std::filesystem::exists(folder("data_dumps") / "economy_dump.txt"));

	game->console_cheats.economy_dump = 1;
	game->console_cheats.prices_dump_text = "grain;1.5\n";
	ASSERT_TRUE(sys::write_save_file(*game, sys::save_kind::autosave, ""));
	for(char const* name : { "economy_dump.txt", "prices_dump.txt", "demand_dump.txt", "supply_dump.txt", "demand_by_category_dump.txt" })
		EXPECT_TRUE(std::filesystem::exists(folder("data_dumps") / name)) << name;
	EXPECT_EQ(test_support::read_file(folder("data_dumps") / "prices_dump.txt"), "grain;1.5\n");
}

TEST_F(game_files, dumps_hold_what_the_checksums_digest) {
	ASSERT_TRUE(sys::write_out_of_sync_dump(*game));
	ASSERT_TRUE(sys::write_scenario_dump(*game));
	ASSERT_TRUE(sys::write_unsaved_dump(*game));
	auto save_bin = file_bytes(folder("oos") / "save.bin");
	EXPECT_EQ(save_bin, sys::write_record_stream(*game, save));
	auto all_save = file_bytes(folder("oos") / "all_save.bin");
	auto all_scen = file_bytes(folder("oos") / "all_scen.bin");
	auto copy = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_section(all_scen.data(), all_scen.data() + all_scen.size(), *copy));
	EXPECT_TRUE(sys::read_save_section(all_save.data(), all_save.data() + all_save.size(), *copy));
	ASSERT_TRUE(sys::write_out_of_sync_dump(*game));
	EXPECT_EQ(file_bytes(folder("oos") / "save.bin"), save_bin);
}

} // namespace
