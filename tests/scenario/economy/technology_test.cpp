// First pass over technologies and inventions: folders, category files, pictures, schools, kept blocks.
#include <gtest/gtest.h>

#include <string>

#include "scenario/economy/economy.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/interface/ui_definitions.hpp"
#include "platform/file_system.hpp"

namespace economy_technology_test {

namespace {

using scenario_test::build_fixture;

// Takes the generator by value, so reading a token advances only the copy and the kept block can
// still be read from its start.
std::string_view kept_first_key(parsers::token_generator gen) {
	return gen.get().content;
}

TEST(technology_file, folders_category_files_pictures_and_schools) {
	// Declared first, so it is destroyed last, after `here` and the fixture that uses files in it.
	test_support::temp_dir tmp;
	// Holds a repeated name, a technology without a picture and a bare value, one for each case
	// checked below. The folders block writes the name in capitals and still reaches this file.
	tmp.write("technologies/army_tech.txt", "line_drill = { area = drill }\nline_drill = { year = 1830 }\nfield_signals = { }\noops = 1\n");
	tmp.write("technologies/navy_tech.txt", "gun = { year = 1 }\n");
	// Lies outside the technologies folder. The key "../evil" must not reach it: were it read,
	// `stolen` would make a fifth technology.
	tmp.write("evil.txt", "stolen = { }\n");
	// One character is enough, because only the presence of a picture file matters here, not its
	// contents.
	tmp.write("gfx/pictures/tech/line_drill.dds", "x");
	tmp.write("gfx/pictures/tech/gun.png", "x");
	build_fixture f;
	scenario_test::in_folder here(tmp.path());
	ASSERT_TRUE(f.state->file_roots.add_root("."));
	f.err.file_name = "technology.txt";
	f.run(&parsers::parse_technology_file, R"(folders = {
	ARMY_TECH = { drill "quoted folder" }
	navy_tech = { gunnery drill x = 1 }
	mystery_tech = { odd }
	"../evil" = { }
}
schools = { traditional = { } academic = { army_tech_research_bonus = 0.15 icon = 2 supply_limit = 1 researh_points = 1 } }
)");
	EXPECT_EQ(f.err.errors(), "unexpected value key oops found on line 4 of file ARMY_TECH.txt\n"
							  "unexpected value key x found on line 3 of file technology.txt\n"
							  "Unknown technology category mystery_tech in file technology.txt\n"
							  "Unknown technology category ../evil in file technology.txt\n"
							  "Technology category ../evil does not name a file of the technologies folder (technology.txt line 5)\n"
							  "unexpected value key researh_points found on line 7 of file technology.txt\n");
	// Folders are numbered across categories; a repeated name points at the later one.
	auto const& folders = f.state->culture_definitions.tech_folders;
	// In order: drill 0, quoted folder 1, gunnery 2, drill 3, odd 4. The key "../evil" has an
	// empty block and adds none.
	ASSERT_EQ(folders.size(), 5u);
	EXPECT_EQ(f.text_of(folders[1].name), "quoted folder");
	EXPECT_EQ(folders[1].category, culture::tech_category::army);
	EXPECT_EQ(folders[2].category, culture::tech_category::navy);
	// The folder of an unknown category is kept and counted as army, so the numbers of later
	// folders do not depend on whether a category was recognised.
	EXPECT_EQ(folders[4].category, culture::tech_category::army);
	EXPECT_EQ(*f.ctx.map_of_tech_folders.find("drill"), 3);

	// Two rows of line_drill; only the second keeps its block. Pictures are shared by path.
	auto& techs = f.state->container.technology;
	ASSERT_EQ(f.state->container.technology_size(), 4u);
	auto const* kept = f.ctx.map_of_technologies.find("line_drill");
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(kept->id.value, 2);
	// The first line_drill block starts with area, the second with year, so this shows which of
	// the two was kept.
	EXPECT_EQ(kept_first_key(kept->generator), "year");
	EXPECT_EQ(f.text_of(techs.desc[kept->id]), "line_drill_desc");
	auto const first = dcon::technology_id{uint16_t(1)};
	auto const signals = dcon::technology_id{uint16_t(3)};
	auto const gun = dcon::technology_id{uint16_t(4)};
	EXPECT_EQ(techs.image[first], techs.image[kept->id]);
	auto& gfx = f.state->ui_definitions;
	// Goes from the technology to its image, from there to the primary texture and then to the
	// texture's stored path. index() gives the zero-based position for an id.
	auto texture_of = [&](dcon::technology_id t) {
		return f.text_of(dcon::text_key(gfx.textures[gfx.gfx[techs.image[t].index()].primary_texture_handle.index()]));
	};
	// A .dds file on disk is registered under the .tga name, while a .png keeps its own extension.
	// A technology with neither gets the shared noimage picture.
	EXPECT_EQ(texture_of(first), "gfx\\pictures\\tech\\line_drill.tga");
	EXPECT_EQ(texture_of(signals), "gfx\\pictures\\tech\\noimage.tga");
	EXPECT_EQ(texture_of(gun), "gfx\\pictures\\tech\\gun.png");
	// Four technologies but three pictures: both line_drill rows share one, and field_signals and
	// gun have one each.
	EXPECT_EQ(gfx.gfx.size(), 3u);
	EXPECT_EQ(f.ctx.invention_files.size(), 2u);
	// Reading a category file changes the name used in reports, so it has to be put back, or later
	// errors in technology.txt would be blamed on the wrong file.
	EXPECT_EQ(f.err.file_name, "technology.txt");

	// Schools: named national modifiers with their icon; a provincial key counts through its national
	// counterpart, and nothing is stored in the provincial list.
	auto const& m = f.state->container.modifier;
	auto const traditional = *f.ctx.map_of_modifiers.find("traditional");
	auto const academic = *f.ctx.map_of_modifiers.find("academic");
	EXPECT_EQ(f.text_of(m.desc[academic]), "academic_desc");
	// An offset of 0 in the first slot means that the list is empty.
	EXPECT_EQ(m.national_values[traditional].offsets[0], 0);
	EXPECT_EQ(m.icon[academic], 2);
	EXPECT_EQ(m.national_values[academic].offsets[0], uint8_t(sys::national_mod_offsets::army_tech_research_bonus));
	EXPECT_EQ(m.national_values[academic].values[0], 0.15f);
	// Slots are filled in the order of the keys. The icon is held apart and takes no slot, so
	// supply_limit follows directly in slot 1.
	EXPECT_EQ(m.national_values[academic].offsets[1], uint8_t(sys::national_mod_offsets::supply_limit));
	EXPECT_EQ(m.province_values[academic].offsets[0], 0);
}

// The pictures looked for ahead answer as the file system does, and the technologies made after
// them get the pictures they get without them.
TEST(technology_file, pictures_looked_for_ahead_give_the_same_pictures) {
	test_support::temp_dir tmp;
	tmp.write("technologies/army_tech.txt", "line_drill = { }\nfield_signals = { }\n");
	// Not named under folders below, so its technology is never created, yet its pictures are
	// looked for: the search ahead covers the files in the folder, not just the listed ones.
	tmp.write("technologies/unread_tech.txt", "gun = { }\n");
	tmp.write("gfx/pictures/tech/line_drill.dds", "x");
	tmp.write("gfx/pictures/tech/gun.png", "x");
	build_fixture f;
	scenario_test::in_folder here(tmp.path());
	ASSERT_TRUE(f.state->file_roots.add_root("."));
	// Has to come after add_root, since the search uses the state's file roots, and before the
	// parse that makes use of the answers.
	f.ctx.tech_pictures = parsers::look_for_technology_pictures(*f.state);
	auto const& found = f.ctx.tech_pictures.found;
	struct answer {
		char const* file;
		bool there;
	};
	for(auto const& a : {answer{"line_drill.dds", true}, answer{"line_drill.tga", false}, answer{"gun.png", true},
			answer{"gun.tga", false}, answer{"field_signals.png", false}}) {
		SCOPED_TRACE(a.file);
		// A missing picture is stored as false rather than left out, so that "looked for and
		// absent" differs from "not looked for". The assertion also keeps at() from throwing.
		ASSERT_TRUE(found.contains(a.file));
		EXPECT_EQ(found.at(a.file), a.there);
	}
	f.run(&parsers::parse_technology_file, "folders = { army_tech = { drill } }\n");
	EXPECT_EQ(f.err.errors(), "");
	auto& techs = f.state->container.technology;
	auto& gfx = f.state->ui_definitions;
	auto texture_of = [&](uint16_t t) {
		auto const image = techs.image[dcon::technology_id{t}];
		return f.text_of(dcon::text_key(gfx.textures[gfx.gfx[image.index()].primary_texture_handle.index()]));
	};
	ASSERT_EQ(f.state->container.technology_size(), 2u);
	EXPECT_EQ(texture_of(1), "gfx\\pictures\\tech\\line_drill.tga");
	EXPECT_EQ(texture_of(2), "gfx\\pictures\\tech\\noimage.tga");
}

TEST(technologies_file, technologies_past_the_capacity_are_refused) {
	build_fixture f;
	std::string text;
	for(int i = 0; i < 401; ++i)
		text += "t" + std::to_string(i) + " = { }\n";
	f.run(&parsers::parse_technologies_file, text);
	EXPECT_EQ(f.state->container.technology_size(), 400u);
	EXPECT_EQ(f.err.errors(), "Too many technologies: t400 was not created (test.txt line 401)\n");
}

TEST(inventions_file, rows_with_the_file_category_and_kept_blocks) {
	EXPECT_EQ(parsers::invention_category_of_file("army_inventions.txt"), culture::tech_category::army);
	EXPECT_EQ(parsers::invention_category_of_file("flavor_inventions.txt"), culture::tech_category::flavor);
	// The file name is matched with its exact case, unlike the category keys under folders; a name
	// that does not match gives none_of_them instead of an error.
	EXPECT_EQ(parsers::invention_category_of_file("Army_inventions.txt"), culture::tech_category::none_of_them);
	build_fixture f;
	parsers::invention_file_context file{f.ctx, culture::tech_category::commerce};
	f.run(&parsers::parse_inventions_file, "ledger = { limit = { x = 1 } }\nclerks = { chance = { base = 1 } }\n", file);
	auto& inventions = f.state->container.invention;
	auto const* ledger = f.ctx.map_of_inventions.find("ledger");
	ASSERT_NE(ledger, nullptr);
	EXPECT_EQ(f.text_of(inventions.name[ledger->id]), "ledger");
	EXPECT_EQ(f.text_of(inventions.desc[ledger->id]), "ledger_desc");
	EXPECT_EQ(inventions.technology_type[ledger->id], uint8_t(culture::tech_category::commerce));
	// The kept generator starts inside the braces, so its first token is limit and not the opening
	// brace.
	EXPECT_EQ(kept_first_key(ledger->generator), "limit");
	EXPECT_EQ(f.ctx.map_of_inventions.find("clerks")->id.value, 2);
	EXPECT_EQ(f.err.errors(), "");
}

} // namespace

} // namespace economy_technology_test
