// Loading the interface definitions from a content folder: fixed textures, pass order, skipped files.
#include <gtest/gtest.h>

#include <unistd.h>

#include "parsing/interface/ui_definitions_loader.hpp"
#include "tests/parsing/interface/gui_test_keys.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"
#include "core/interface/ui_definitions.hpp"

namespace interface_gui_definitions_loader_test {

namespace {

// Runs the test inside a game folder, as the content roots are relative to it.
struct in_game_folder {
	// The initializer saves the old directory before the body changes it. A failed chdir is
	// recorded but does not stop the test, which would then go on in the wrong folder.
	explicit in_game_folder(std::filesystem::path const& folder) : previous(std::filesystem::current_path()) {
		EXPECT_EQ(chdir(folder.c_str()), 0);
	}
	// Declare this object after the temp_dir it enters: locals are destroyed in reverse order, so
	// the process leaves the folder before tmp is destroyed.
	~in_game_folder() { EXPECT_EQ(chdir(previous.c_str()), 0); }
	std::filesystem::path previous;
};

TEST(gui_definitions_loader, reads_assets_then_interface_in_their_passes) {
	test_support::temp_dir tmp;
	// The file text holds doubled backslashes, while the texture names checked below hold single
	// ones, so each pair is read as one. Only then does this path equal the fixed texture's name
	// and share its record.
	tmp.write("game/assets/own.gfx", "spriteTypes = { spriteType = { name = \"GFX_both\" texturefile = "
									 "\"gfx\\\\interface\\\\tiles_dialog.tga\" } spriteType = { name = \"GFX_own\" } }");
	tmp.write("game/interface/base.gfx", "spriteTypes = { spriteType = { name = \"GFX_both\" texturefile = \"gfx\\\\b.dds\" } }");
	// Sound files are read from interface but not from assets. The bad key here must stay
	// unreported, while unknown_sound in the next file must show up in the errors.
	tmp.write("game/assets/ignored.sfx", "not_a_sound = { }");
	tmp.write("game/interface/sounds.sfx", "click = { } unknown_sound = { }");
	tmp.write("game/assets/convoys.gui", "guiTypes = { iconType = { name = \"from_assets\" spriteType = \"GFX_both\" } }");
	tmp.write("game/interface/main.gui", "guiTypes = { iconType = { name = \"from_interface\" spriteType = \"GFX_own\" } }");
	// Differs from a skipped name only in case, and the next file only has extra letters in front.
	// Both must be skipped in interface, although assets/convoys.gui above is read.
	tmp.write("game/interface/CONVOYS.GUI", "guiTypes = { iconType = { name = \"skipped\" } }");
	tmp.write("game/interface/myconvoys.gui", "guiTypes = { iconType = { name = \"skipped_too\" } }");
	tmp.write("game/interface/brigadeview.gui", "not even parsed {");
	in_game_folder here(tmp.path() / "game");

	fs::file_system files;
	ASSERT_TRUE(files.add_root("."));
	test_support::test_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err;
	ui::load_definitions(files, err, context);

	// Stops the test here if the fixed textures are missing, since the next lines index the vector
	// directly.
	ASSERT_GE(defs.textures.size(), 3u);
	EXPECT_EQ(keys.text(defs.textures[0]), "gfx\\interface\\small_tiles_dialog.tga");
	EXPECT_EQ(keys.text(defs.textures[1]), "gfx\\interface\\tiles_dialog.tga");
	EXPECT_EQ(keys.text(defs.textures[2]), "gfx\\interface\\transparency.tga");
	// Three fixed textures plus b.dds. The path in own.gfx adds nothing because it names a texture
	// that is already there.
	EXPECT_EQ(defs.textures.size(), 4u);

	// assets sprites first; the interface definition of a shared name wins the name
	ASSERT_EQ(defs.gfx.size(), 3u);
	// Handles count from 1, so value 2 is textures[1], the fixed tiles_dialog.tga. The sprites get
	// 1 for GFX_both, 2 for GFX_own and 3 for the second GFX_both, and the name map keeps the
	// last.
	EXPECT_EQ(defs.gfx[0].primary_texture_handle.value, 2);
	EXPECT_EQ(context.map_of_names.at("GFX_both").value, 3);

	ASSERT_EQ(defs.gui.size(), 2u);
	EXPECT_EQ(keys.text(defs.gui[0].name), "from_assets");
	// The window comes from assets, yet it gets sprite 3 from interface/base.gfx. That works only
	// if the sprite files of both folders are read before the first window file.
	EXPECT_EQ(defs.gui[0].data.image.sprite, 3);
	EXPECT_EQ(keys.text(defs.gui[1].name), "from_interface");
	// The two files read are assets/convoys.gui and interface/main.gui; skipped files are not
	// counted.
	EXPECT_EQ(context.gui_files.size(), 2u);

	EXPECT_NE(err.errors().find("unexpected group key unknown_sound"), std::string::npos);
	EXPECT_NE(err.errors().find("sounds.sfx\n"), std::string::npos);
	EXPECT_EQ(err.errors().find("not_a_sound"), std::string::npos);
	EXPECT_EQ(err.errors().find("brigadeview"), std::string::npos);
	EXPECT_FALSE(err.fatal);
}

// The program's own interface folder is the lowest root: a root's sprite or window of the same name
// wins, and the program's other definitions are read.
TEST(gui_definitions_loader, the_program_interface_files_are_the_lowest_root) {
	test_support::temp_dir tmp;
	tmp.write("program/interface/own.gfx", "spriteTypes = { spriteType = { name = \"GFX_shared\" texturefile = \"assets\\\\p.dds\" } "
										   "spriteType = { name = \"GFX_program\" texturefile = \"assets\\\\q.dds\" } }");
	tmp.write("program/interface/own.gui", "guiTypes = { iconType = { name = \"shared_icon\" spriteType = \"GFX_program\" } "
										   "iconType = { name = \"program_icon\" spriteType = \"GFX_shared\" } }");
	// A root's assets folder is not the program's: its files keep their own passes.
	tmp.write("game/interface/game.gfx", "spriteTypes = { spriteType = { name = \"GFX_shared\" texturefile = \"gfx\\\\g.dds\" } }");
	// Uses the shared window name with another sprite than the program's file does, so the sprite
	// tells the two records apart below.
	tmp.write("game/interface/game.gui", "guiTypes = { iconType = { name = \"shared_icon\" spriteType = \"GFX_shared\" } }");
	tmp.write("game/assets/mod.gui", "guiTypes = { iconType = { name = \"mod_icon\" spriteType = \"GFX_program\" } }");
	in_game_folder here(tmp.path() / "game");

	fs::file_system files;
	ASSERT_TRUE(files.add_root("."));
	// Without an assets folder there is no program interface folder to find; it appears once
	// set_assets_folder has succeeded.
	EXPECT_FALSE(ui::program_interface_folder(files));
	ASSERT_TRUE(files.set_assets_folder((tmp.path() / "program").native()));
	ASSERT_TRUE(ui::program_interface_folder(files));
	test_support::test_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err;
	ui::load_definitions(files, err, context);
	EXPECT_TRUE(err.errors().empty()) << err.errors();

	// Sprites: the program's first, so the game's sprite of the shared name takes it.
	ASSERT_EQ(defs.gfx.size(), 3u);
	// Follows a sprite name to its texture path: name to sprite handle, sprite to texture handle,
	// texture to its text. index() turns the handle, which counts from 1, into a vector position.
	// An unknown sprite name throws from at().
	auto texture_of = [&](std::string_view sprite) {
		auto const& g = defs.gfx[size_t(context.map_of_names.at(std::string(sprite)).index())];
		return keys.text(defs.textures[size_t(g.primary_texture_handle.index())]);
	};
	EXPECT_EQ(texture_of("GFX_shared"), "gfx\\g.dds");
	EXPECT_EQ(texture_of("GFX_program"), "assets\\q.dds");
	// Windows: the program's last, so the game's window of the shared name comes first.
	std::vector<std::string> names;
	for(auto const& d : defs.gui)
		names.emplace_back(keys.text(d.name));
	// Both shared_icon records stay stored, so the winner is decided by order alone: the game's
	// assets, the game's interface, then the program. A search that takes the first match finds
	// the game's window.
	EXPECT_EQ(names, (std::vector<std::string>{ "mod_icon", "shared_icon", "shared_icon", "program_icon" }));
	// Confirms that the earlier shared_icon is the game's, since the program's record of that name
	// uses GFX_program.
	EXPECT_EQ(defs.gui[1].data.image.sprite, context.map_of_names.at("GFX_shared").value);
}

// The windows of the program's worlds that stand in for a game's name the program's fonts, never the
// game's font of the same name; the game's own windows and the program's other windows name the game's.
TEST(gui_definitions_loader, stand_in_windows_name_the_programs_fonts) {
	test_support::temp_dir tmp;
	// Each call returns a complete guiTypes block, so two results can be joined into one file. The
	// text box is named after its window with _label added, which is what font_of looks up.
	auto const window = [](std::string_view name, std::string_view font) {
		return "guiTypes = { windowType = { name = \"" + std::string(name) + "\" instantTextBoxType = { name = \"" +
			std::string(name) + "_label\" font = \"" + std::string(font) + "\" } } }";
	};
	// The game defines game_window too but not stand_in, so one file covers both a window that
	// stands in and one the game already supplies.
	tmp.write("program/world_interface/interface/windows.gui", window("stand_in", "vic_18") + window("game_window", "vic_18"));
	tmp.write("program/interface/own.gui", window("program_window", "garamond_14"));
	tmp.write("game/interface/game.gui", window("game_window", "vic_18"));
	in_game_folder here(tmp.path() / "game");
	fs::file_system files;
	ASSERT_TRUE(files.add_root("."));
	ASSERT_TRUE(files.set_assets_folder((tmp.path() / "program").native()));
	test_support::test_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err;
	ui::load_definitions(files, err, context);
	// Returns the font of the first record with that name, which for game_window_label has to be
	// the game's. A missing label is recorded as a failure and gives 0, so the remaining checks
	// still run.
	auto font_of = [&](std::string_view label) -> uint16_t {
		for(auto const& d : defs.gui)
			if(keys.text(d.name) == label)
				return d.data.text.font;
		ADD_FAILURE() << label << " was not read";
		return 0;
	};
	// Must hold before the next line, where at() would throw on a missing key. The program's fonts
	// are looked up under a prefixed name, which keeps them apart from the game's font of the same
	// name.
	ASSERT_EQ(keys.fonts.count("program:vic_18"), 1u);
	EXPECT_EQ(font_of("stand_in_label"), keys.fonts.at("program:vic_18"));
	EXPECT_EQ(font_of("game_window_label"), keys.fonts.at("vic_18"));
	EXPECT_EQ(font_of("program_window_label"), keys.fonts.at("garamond_14"));
	// A window from the program's plain interface folder must not even ask for the prefixed font.
	EXPECT_EQ(keys.fonts.count("program:garamond_14"), 0u);
}

TEST(gui_definitions_loader, no_folders_leave_only_the_fixed_textures) {
	test_support::temp_dir tmp;
	// Writing a file gives the test a game folder to enter that has neither assets nor interface
	// in it.
	tmp.write("game/readme.txt", "nothing here");
	in_game_folder here(tmp.path() / "game");
	fs::file_system files;
	ASSERT_TRUE(files.add_root("."));
	test_support::test_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err;
	ui::load_definitions(files, err, context);
	EXPECT_EQ(defs.textures.size(), 3u);
	// Value 2 is the second fixed texture, the same handle as when content files are present.
	EXPECT_EQ(context.map_of_texture_names.at("gfx\\interface\\tiles_dialog.tga").value, 2);
	EXPECT_TRUE(defs.gfx.empty());
	EXPECT_TRUE(defs.gui.empty());
	EXPECT_TRUE(err.errors().empty());
}

// Names are compared by their ending and without regard to case, so a folder or a prefix in front
// does not matter. An ending after .gui or a missing first letter breaks the match.
TEST(gui_definitions_loader, skipped_gui_names) {
	EXPECT_TRUE(ui::is_skipped_gui_file("./interface/ConfirmBuild.gui"));
	EXPECT_TRUE(ui::is_skipped_gui_file("interface/my_convoys.gui"));
	EXPECT_TRUE(ui::is_skipped_gui_file("BRIGADEVIEW.GUI"));
	EXPECT_FALSE(ui::is_skipped_gui_file("interface/convoys.gui.bak"));
	EXPECT_FALSE(ui::is_skipped_gui_file("onvoys.gui"));
}

} // namespace

} // namespace interface_gui_definitions_loader_test
