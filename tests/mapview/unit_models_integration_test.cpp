// The fixture world's unit and building models: its actor definitions (interface/models.gfx) load
// the committed cube and its motion into their slots and roles.
#include <cctype>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/models/unit_models.hpp"
#include "scenario/build_scenario.hpp"
#include "tests/support/temp_dir.hpp"

namespace unit_models_integration_test {

TEST(fixture_world_models, load_into_their_slots) {
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto state = sys::make_state();
	auto& s = *state;
	ASSERT_TRUE(s.file_roots.add_root("."));
	parsers::error_handler err;
	sys::build_scenario(s, err, { 1836, 1, 1 });
	ASSERT_FALSE(err.fatal);
	ASSERT_EQ(s.ui_definitions.emfx.size(), 2u);
	map::model_print_sink sink{ map::model_print_sink::target::memory };
	map::load_unit_models(s, sink);
	std::filesystem::current_path(previous);

	auto const& d = s.map_view.map_data;
	EXPECT_EQ(d.model_factory, 1);
	EXPECT_EQ(d.model_submesh_counts[0], std::vector<int32_t>{ 36 });
	EXPECT_EQ(d.model_submesh_starts[1], std::vector<int32_t>{ 36 });
	EXPECT_EQ(d.model_vertex_count, 72u);
	// The infantry type of every culture shows the generic infantry model.
	auto const& units = s.military_definitions.unit_definitions;
	size_t infantry = units.size();
	for(size_t k = 0; k < units.size(); ++k) {
		std::string sprite(s.to_string_view(units[k].sprite));
		for(auto& ch : sprite)
			ch = char(std::tolower(static_cast<unsigned char>(ch)));
		if(sprite == "infantry")
			infantry = k;
	}
	ASSERT_LT(infantry, units.size());
	for(auto const& g : d.model_gc_unit)
		EXPECT_EQ(g.unit_type_models.at(infantry), 2);
	// The cube's idle motion for both slots, its move motion for the second.
	EXPECT_EQ(d.bone_animations.size(), 3u);
	EXPECT_EQ(d.model_animation_counts[0][0], 1u);
	EXPECT_EQ(d.model_animation_counts[1][1], 1u);
	// Both files of both definitions read without a report.
	size_t clean = 0;
	for(size_t at = sink.text().find("Errors:\n\nWarns:\n\n"); at != std::string::npos; at = sink.text().find("Errors:\n\nWarns:\n\n", at + 1))
		++clean;
	EXPECT_EQ(clean, 5u) << sink.text();
}

// The program's load of a world whose actor file is cut short: nothing on standard output, one
// line on standard error naming the file, though two definitions name it.
TEST(fixture_world_models, a_truncated_model_file_gives_one_line_naming_it) {
	test_support::temp_dir dir;
	auto const world = dir.path() / "w";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	auto const actor = world / "gfx/anims/cube.xac";
	std::filesystem::resize_file(actor, std::filesystem::file_size(actor) / 2);

	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(world);
	auto state = sys::make_state();
	auto& s = *state;
	ASSERT_TRUE(s.file_roots.add_root("."));
	parsers::error_handler err;
	sys::build_scenario(s, err, { 1836, 1, 1 });
	ASSERT_FALSE(err.fatal);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	map::load_unit_models(s);
	auto const out = testing::internal::GetCapturedStdout();
	auto const errors = testing::internal::GetCapturedStderr();
	std::filesystem::current_path(previous);

	EXPECT_EQ(out, "");
	ASSERT_FALSE(errors.empty());
	EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
	EXPECT_TRUE(errors.starts_with("Model file gfx/anims/cube.xac is damaged")) << errors;
	EXPECT_NE(errors.find("buffer overflow access!"), std::string::npos) << errors;
}

} // namespace unit_models_integration_test
