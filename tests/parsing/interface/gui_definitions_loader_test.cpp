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
	explicit in_game_folder(std::filesystem::path const& folder) : previous(std::filesystem::current_path()) {
		EXPECT_EQ(chdir(folder.c_str()), 0);
	}
	~in_game_folder() { EXPECT_EQ(chdir(previous.c_str()), 0); }
	std::filesystem::path previous;
};

TEST(gui_definitions_loader, reads_assets_then_interface_in_their_passes) {
	test_support::temp_dir tmp;
	tmp.write("game/assets/own.gfx", "spriteTypes = { spriteType = { name = \"GFX_both\" texturefile = "
									 "\"gfx\\\\interface\\\\tiles_dialog.tga\" } spriteType = { name = \"GFX_own\" } }");
	tmp.write("game/interface/base.gfx", "spriteTypes = { spriteType = { name = \"GFX_both\" texturefile = \"gfx\\\\b.dds\" } }");
	tmp.write("game/assets/ignored.sfx", "not_a_sound = { }");
	tmp.write("game/interface/sounds.sfx", "click = { } unknown_sound = { }");
	tmp.write("game/assets/convoys.gui", "guiTypes = { iconType = { name = \"from_assets\" spriteType = \"GFX_both\" } }");
	tmp.write("game/interface/main.gui", "guiTypes = { iconType = { name = \"from_interface\" spriteType = \"GFX_own\" } }");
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

	ASSERT_GE(defs.textures.size(), 3u);
	EXPECT_EQ(keys.text(defs.textures[0]), "gfx\\interface\\small_tiles_dialog.tga");
	EXPECT_EQ(keys.text(defs.textures[1]), "gfx\\interface\\tiles_dialog.tga");
	EXPECT_EQ(keys.text(defs.textures[2]), "gfx\\interface\\transparency.tga");
	EXPECT_EQ(defs.textures.size(), 4u);

	// assets sprites first; the interface definition of a shared name wins the name
	ASSERT_EQ(defs.gfx.size(), 3u);
	EXPECT_EQ(defs.gfx[0].primary_texture_handle.value, 2);
	EXPECT_EQ(context.map_of_names.at("GFX_both").value, 3);

	ASSERT_EQ(defs.gui.size(), 2u);
	EXPECT_EQ(keys.text(defs.gui[0].name), "from_assets");
	EXPECT_EQ(defs.gui[0].data.image.sprite, 3);
	EXPECT_EQ(keys.text(defs.gui[1].name), "from_interface");
	EXPECT_EQ(context.gui_files.size(), 2u);

	EXPECT_NE(err.errors().find("unexpected group key unknown_sound"), std::string::npos);
	EXPECT_NE(err.errors().find("sounds.sfx\n"), std::string::npos);
	EXPECT_EQ(err.errors().find("not_a_sound"), std::string::npos);
	EXPECT_EQ(err.errors().find("brigadeview"), std::string::npos);
	EXPECT_FALSE(err.fatal);
}

TEST(gui_definitions_loader, no_folders_leave_only_the_fixed_textures) {
	test_support::temp_dir tmp;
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
	EXPECT_EQ(context.map_of_texture_names.at("gfx\\interface\\tiles_dialog.tga").value, 2);
	EXPECT_TRUE(defs.gfx.empty());
	EXPECT_TRUE(defs.gui.empty());
	EXPECT_TRUE(err.errors().empty());
}

TEST(gui_definitions_loader, skipped_gui_names) {
	EXPECT_TRUE(ui::is_skipped_gui_file("./interface/ConfirmBuild.gui"));
	EXPECT_TRUE(ui::is_skipped_gui_file("interface/my_convoys.gui"));
	EXPECT_TRUE(ui::is_skipped_gui_file("BRIGADEVIEW.GUI"));
	EXPECT_FALSE(ui::is_skipped_gui_file("interface/convoys.gui.bak"));
	EXPECT_FALSE(ui::is_skipped_gui_file("onvoys.gui"));
}

} // namespace

} // namespace interface_gui_definitions_loader_test
