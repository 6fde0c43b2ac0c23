// The province tooltip of the nation-picking scene on the fixture world, whose localisation has none
// of the program's keys: its lines read in the program's English words, never as the keys.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/map_tooltips/province_tooltip.hpp"
#include "tests/mapview/map_tooltips/tooltip_world.hpp"
#include "text/localisation.hpp"

namespace program_texts_tooltip_test {

namespace {

using program_texts_in_tooltips = tooltip_test::world;

TEST_F(program_texts_in_tooltips, the_nation_picking_tooltip_reads_in_words) {
	ASSERT_TRUE(s().file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	text::load_localisation(s(), "en-US");
	s().current_scene.id = ui::scene_id::nation_picking;
	s().current_scene.nation_picking_tooltips = 1;
	auto const lines = lines_of([&](auto& w) { map::province_tooltip(s(), w, dcon::province_id{1}); });
	std::string all;
	for(auto const& l : lines)
		all += l + "\n";
	EXPECT_EQ(all.find("bramo_"), std::string::npos) << all;
	for(auto const* words : {"Population: ", "Rich: ", "Middle: ", "Poor: ", "Primary culture: ", "State religion: "})
		EXPECT_NE(all.find(words), std::string::npos) << words << " in\n" << all;
}

} // namespace

} // namespace program_texts_tooltip_test
