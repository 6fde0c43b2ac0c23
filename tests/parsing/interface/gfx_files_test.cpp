// Sprite files: sprite records, textures, unit model actors and the reports of the .gfx reader.
#include <gtest/gtest.h>

#include <string>

#include "parsing/interface/gfx_files.hpp"
#include "tests/parsing/interface/gui_test_keys.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/interface/ui_definitions.hpp"

namespace interface_gfx_files_test {

namespace {

// The context is built from keys and defs, and members are initialised in the order of their
// declaration, so those two must stay above it.
struct gfx_fixture {
	test_support::test_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err{"sprites.gfx"};

	void parse(std::string_view text) {
		parsers::token_generator gen(text);
		parsers::parse_gfx_file(gen, err, context);
	}
	// The map gives an id and index() its place in defs.gfx. An unknown name makes at() throw,
	// which fails the test.
	ui::gfx_object const& sprite(std::string const& name) const {
		return defs.gfx[size_t(context.map_of_names.at(name).index())];
	}
	// Textures are stored as text keys, so the path takes two steps: id to key, then key to text.
	std::string_view texture(dcon::texture_id id) const {
		return keys.text(defs.textures[size_t(id.index())]);
	}
};

TEST(gfx_files, sprite_fixture_records_types_sizes_and_textures) {
	gfx_fixture f;
	auto text = test_support::read_file(test_support::data_path("interface/gfx/sprites.gfx"));
	f.parse(text);

	ASSERT_EQ(f.defs.gfx.size(), 9u);
	auto const& plain_old = f.defs.gfx[0];
	EXPECT_EQ(plain_old.number_of_frames, 3);
	EXPECT_EQ(plain_old.flags, ui::gfx_object::always_transparent | ui::gfx_object::has_click_sound);
	EXPECT_EQ(plain_old.get_object_type(), ui::gfx_object::generic_sprite);
	// a second sprite of the same name is a new record; the name maps to the later one
	EXPECT_EQ(f.context.map_of_names.at("GFX_plain").value, 9);

	// single and doubled backslashes name one texture; other letter case is another texture
	auto const& shared = f.sprite("GFX_shared");
	EXPECT_EQ(shared.primary_texture_handle, plain_old.primary_texture_handle);
	// Doubled backslashes are folded into single ones before the path is stored; otherwise the two
	// spellings would register two textures.
	EXPECT_EQ(f.texture(shared.primary_texture_handle), "gfx\\interface\\plain.dds");
	EXPECT_EQ(shared.size.x, 30);
	EXPECT_EQ(shared.size.y, 10);
	EXPECT_EQ(shared.flags, ui::gfx_object::flip_v | ui::gfx_object::do_transparency_check);
	auto const& other_case = f.sprite("GFX_other_case");
	EXPECT_NE(other_case.primary_texture_handle, plain_old.primary_texture_handle);
	EXPECT_EQ(other_case.size.x, 8); // a size pair wins over a single size, in either order
	EXPECT_EQ(other_case.size.y, 9);

	EXPECT_EQ(f.sprite("GFX_bar_v").get_object_type(), ui::gfx_object::vertical_progress_bar);
	EXPECT_EQ(f.sprite("GFX_bar_h").get_object_type(), ui::gfx_object::horizontal_progress_bar);
	EXPECT_EQ(f.sprite("GFX_pie").get_object_type(), ui::gfx_object::piechart);

	// the border size replaces the mask texture, which is still registered
	auto const& shield = f.sprite("GFX_shield");
	EXPECT_EQ(shield.get_object_type(), ui::gfx_object::flag_mask);
	EXPECT_EQ(shield.type_dependent, 7);
	EXPECT_TRUE(f.context.map_of_texture_names.count("gfx\\interface\\shield_mask.dds"));

	auto const& box = f.sprite("GFX_box");
	EXPECT_EQ(box.get_object_type(), ui::gfx_object::bordered_rect);
	EXPECT_EQ(box.type_dependent, 16);
	EXPECT_EQ(box.size.x, 0); // a size that is no number stores 0
	EXPECT_EQ(f.context.map_of_names.count("ignored"), 0u);

	// Actors follow the same rule as sprites: a repeated name adds a record and the map points to
	// the later one, here id 2. The first stays readable at index 0.
	ASSERT_EQ(f.defs.emfx.size(), 2u);
	EXPECT_EQ(f.context.map_of_actor_names.at("infantry_model").value, 2);
	auto const& actor = f.defs.emfx[0];
	EXPECT_EQ(f.keys.text(actor.name), "infantry_model");
	// Actor paths, unlike texture paths, keep their doubled backslashes just as written.
	EXPECT_EQ(f.keys.text(actor.actorfile), "gfx\\\\anims\\\\infantry.xac");
	EXPECT_EQ(f.keys.text(actor.idle), "gfx\\\\anims\\\\infantry_idle.xsm");
	EXPECT_EQ(f.keys.text(actor.move), "gfx\\\\anims\\\\infantry_move.xsm");
	EXPECT_EQ(f.keys.text(actor.attack), "gfx\\\\anims\\\\infantry_attack.xsm");
	EXPECT_FLOAT_EQ(actor.scale, 1.25f);
	EXPECT_EQ(f.defs.emfx[1].scale, 0.0f);

	EXPECT_EQ(f.err.errors(),
		"tried to parse  nonsense as an integer on line 43 of file sprites.gfx\n"
		"unexpected value key mystery found on line 49 of file sprites.gfx\n"
		"unexpected group key textureCounter found on line 51 of file sprites.gfx\n"
		"unexpected group key cameraType found on line 71 of file sprites.gfx\n"
		"unexpected value key stray found on line 73 of file sprites.gfx\n");
}

// A frame count or size the sprite record cannot hold keeps its low bits and is reported at the sprite.
TEST(gfx_files, numbers_cut_to_the_sprite_record_are_reported) {
	gfx_fixture f;
	f.parse("spriteTypes = {\n"
			"spriteType = { name = \"GFX_a\" noOfFrames = 300 size = 70000 }\n"
			"spriteType = { name = \"GFX_b\" size = { x = 5 y = -40000 } }\n"
			"spriteType = { name = \"GFX_c\" noOfFrames = 255 size = { x = 32767 y = -32768 } }\n}\n");
	// Eight bits keep 300 - 256 = 44. Sixteen bits keep 70000 - 65536 = 4464, and -40000 + 65536 =
	// 25536.
	EXPECT_EQ(f.sprite("GFX_a").number_of_frames, 44);
	EXPECT_EQ(f.sprite("GFX_a").size.x, 4464);
	// A single size fills both x and y, yet the cut is reported once.
	EXPECT_EQ(f.sprite("GFX_a").size.y, 4464);
	EXPECT_EQ(f.sprite("GFX_b").size.y, 25536);
	EXPECT_EQ(f.sprite("GFX_c").number_of_frames, 255);
	EXPECT_EQ(f.sprite("GFX_c").size.y, -32768);
	// The values of GFX_c are the exact limits of their fields, so no warning names them. A cut
	// number is a warning and leaves errors() empty.
	EXPECT_EQ(f.err.warnings(),
		"the number 300 does not fit an unsigned 8-bit field and is cut to 44 on line 2 of file sprites.gfx\n"
		"the number 70000 does not fit a signed 16-bit field and is cut to 4464 on line 2 of file sprites.gfx\n"
		"the number -40000 does not fit a signed 16-bit field and is cut to 25536 on line 3 of file sprites.gfx\n");
	EXPECT_EQ(f.err.errors(), "");
}

TEST(gfx_files, texture_paths_must_stay_inside_the_content_folders) {
	struct path_case {
		std::string_view path;
		bool accepted;
	};
	// Two dots are refused only as a whole path part, with either slash and also at the end, so
	// a..b.dds passes. Paths that begin with a slash or a backslash, or that name a drive, are
	// refused too.
	path_case const cases[] = {
		{"gfx\\\\interface\\\\a.dds", true},
		{"gfx/interface/a..b.dds", true},
		{"..\\\\secret.dds", false},
		{"gfx\\..\\..\\secret.dds", false},
		{"gfx/../../secret.dds", false},
		{"/etc/secret.dds", false},
		{"\\\\server\\share.dds", false},
		{"c:\\secret.dds", false},
		{"gfx\\..", false},
	};
	for(auto const& c : cases) {
		gfx_fixture f;
		// No text is parsed here, so the line number is passed by hand; it comes back in the
		// message.
		auto id = parsers::find_or_add_texture(c.path, f.context, f.err, 12);
		EXPECT_EQ(bool(id), c.accepted) << c.path;
		EXPECT_EQ(f.err.errors().empty(), c.accepted) << c.path;
	}
	gfx_fixture f;
	EXPECT_FALSE(parsers::find_or_add_texture("..\\x.dds", f.context, f.err, 12));
	EXPECT_EQ(f.err.errors(), "texture path ..\\x.dds leaves the content folders on line 12 of file sprites.gfx\n");
	// A refused path leaves no record behind.
	EXPECT_TRUE(f.defs.textures.empty());
}

TEST(gfx_files, full_vectors_refuse_new_records_instead_of_wrapping_ids) {
	gfx_fixture f;
	// An id is 16 bits wide, one more than its index, and 0 means none. With 65535 records every
	// value is taken, and one more would wrap to 0.
	f.defs.gfx.resize(65535);
	// The textures are full as well, yet only the sprite is reported below: a refused sprite does
	// not get as far as registering its texture.
	f.defs.textures.resize(65535);
	f.parse("spritetypes = { spritetype = { name = \"GFX_late\" texturefile = \"gfx\\\\late.dds\" } }\n");
	EXPECT_EQ(f.defs.gfx.size(), 65535u);
	EXPECT_EQ(f.context.map_of_names.count("GFX_late"), 0u);
	EXPECT_EQ(f.err.errors(), "more than 65535 sprites; GFX_late was not added on line 1 of file sprites.gfx\n");

	gfx_fixture t;
	// Only the textures are full here, so the sprite itself is added and is left without a
	// texture.
	t.defs.textures.resize(65535);
	t.parse("spritetypes = { spritetype = { name = \"GFX_late\" texturefile = \"gfx\\\\late.dds\" } }\n");
	ASSERT_EQ(t.defs.gfx.size(), 1u);
	EXPECT_FALSE(t.defs.gfx[0].primary_texture_handle);
	EXPECT_EQ(t.err.errors(),
		"more than 65535 textures; gfx\\late.dds was not added on line 1 of file sprites.gfx\n");
}

} // namespace

} // namespace interface_gfx_files_test
