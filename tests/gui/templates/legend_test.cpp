// The distribution legends' rows in a list of legend entries: swatch, name and share.
#include "gui/elements/default_factory.hpp"
#include "gui/templates/legend.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "core/container_sizing.hpp"
#include "tests/gui/gui_text_world.hpp"

namespace templates_legend_test {

namespace {

// Each row takes 20 units of height, the gap of 2 plus its own 18. The legend_note box has a name
// the row gives no special class, so it shows what happens to children the row does not recognise.
constexpr char const* legend_definitions = R"(guiTypes = {
	windowType = {
		name = "pop_legend_item"
		position = { x = 0 y = 2 }
		size = { x = 200 y = 18 }
		iconType = {
			name = "legend_color"
			spriteType = "GFX_tree_sized"
			position = { x = 0 y = 0 }
		}
		instantTextBoxType = {
			name = "legend_title"
			position = { x = 20 y = 0 }
			font = "garamond_14"
			maxWidth = 120
			maxHeight = 16
		}
		instantTextBoxType = {
			name = "legend_value"
			position = { x = 150 y = 0 }
			font = "garamond_14"
			maxWidth = 50
			maxHeight = 16
		}
		instantTextBoxType = {
			name = "legend_note"
			position = { x = 0 y = 0 }
			font = "garamond_14"
			maxWidth = 50
			maxHeight = 16
		}
	}
})";

struct legend_world : gui_test::gui_text_world {
	// One context serves both parses, and the sprites go first so that the name GFX_tree_sized
	// used by legend_color is already registered when the window is read. The by-name index is
	// filled only after parsing, because the lists look up their row window through it.
	legend_world() {
		parsers::state_text_keys keys(*state);
		parsers::building_gfx_context context(keys, state->ui_definitions);
		auto const gfx = test_support::read_file(test_support::data_path("mini_world/interface/tree.gfx"));
		parsers::token_generator gfx_gen(gfx);
		parsers::parse_gfx_file(gfx_gen, err, context);
		parsers::token_generator gen(legend_definitions);
		parsers::parse_gui_file(gen, err, context);
		// EXPECT rather than ASSERT: an ASSERT returns from its function with a value, which a
		// constructor cannot do. A parse error is therefore reported and the test carries on.
		EXPECT_TRUE(err.errors().empty()) << err.errors();
		ui::fill_definitions_by_name(*state);
		ui::install_default_factory(*state);
	}
};

// One list for any key type, so cultures and parties are tested on the same row window.
template<typename Key>
struct legend_list : ui::listbox<ui::pop_legend_item<Key>, ui::legend_entry<Key>> {
	std::string_view row_definition_name() override { return "pop_legend_item"; }
};

template<typename Key>
std::unique_ptr<legend_list<Key>> make_legend(sys::state& state) {
	auto list = std::make_unique<legend_list<Key>>();
	// The definition and its size must be in place before on_create, which makes the rows from the
	// height: 60 holds three rows of 20.
	list->base_data = ui::make_element_definition(ui::element_kind::listbox);
	list->base_data.size_x = 200;
	list->base_data.size_y = 60;
	list->on_create(state);
	return list;
}

TEST(legend_rows, share_texts) {
	struct row {
		float share;
		char const* text;
	};
	// 0.0004 is 0.04%, which one decimal would show as 0.0%. The leading > keeps a tiny share
	// distinct from a true zero.
	for(auto const& r : {row{0.125f, "12.5%"}, row{1.0f, "100.0%"}, row{0.0f, "0.0%"}, row{0.0004f, ">0.0%"}})
		EXPECT_EQ(ui::legend_share_text(r.share), r.text) << r.share;
}

TEST(legend_rows, a_new_entry_updates_swatch_title_and_value) {
	legend_world w;
	auto& c = w.s().container;
	auto const dulmish = c.create_culture();
	auto const belish = c.create_culture();
	// Colours are packed with red in the lowest byte: 0x302010 is red 0x10, green 0x20, blue 0x30,
	// and 0x0000FF below is pure red.
	c.culture.color[dulmish] = 0x302010u;
	c.culture.color[belish] = 0x0000FFu;
	c.culture.name[dulmish] = w.s().add_key_win1252("dulmish");
	c.culture.name[belish] = w.s().add_key_win1252("belish");
	w.s().set_localised_text(c.culture.name[dulmish], w.s().add_locale_data_utf8("Dulmish"));

	auto list = make_legend<dcon::culture_id>(w.s());
	ASSERT_EQ(list->rows.size(), 3u);
	auto& row = *list->rows[0];
	auto child = [&](std::string_view name) { return row.find_child_by_name(w.s(), name); };
	auto* colour = dynamic_cast<ui::tinted_image*>(child("legend_color"));
	auto* title = dynamic_cast<ui::simple_text*>(child("legend_title"));
	auto* note = child("legend_note");
	ASSERT_NE(colour, nullptr);
	ASSERT_NE(title, nullptr);
	ASSERT_NE(row.value_text, nullptr);
	EXPECT_EQ(dynamic_cast<ui::legend_title<dcon::culture_id>*>(note), nullptr); // the default factory's

	// Two items for three rows, so the last row has to hide. Setting the items changes nothing on
	// screen until update_rows hands them to the rows.
	list->items = {{dulmish, 0.7f}, {belish, 0.3f}};
	list->update_rows(w.s());
	EXPECT_EQ(title->text, "Dulmish");
	EXPECT_EQ(row.value_text->text, "70.0%");
	EXPECT_EQ(colour->red, 0x10);
	EXPECT_EQ(colour->green, 0x20);
	EXPECT_EQ(colour->blue, 0x30);
	EXPECT_FALSE(list->rows[2]->is_visible());
	EXPECT_EQ(list->rows[1]->value_text->text, "30.0%");

	// The first row now goes from dulmish to belish. The widgets found above are reused, so every
	// part must be overwritten: blue has to fall from 0x30 to 0.
	list->items = {{belish, 0.125f}};
	list->update_rows(w.s());
	EXPECT_EQ(title->text, "belish"); // no localised text: the key itself
	EXPECT_EQ(row.value_text->text, "12.5%");
	EXPECT_EQ(colour->red, 0xFF);
	EXPECT_EQ(colour->blue, 0);
	// The row answers its children's key and the list's item queries.
	EXPECT_EQ(ui::query_up<dcon::culture_id>(w.s(), title), belish);
}

TEST(legend_rows, party_rows_name_the_party_and_take_its_ideologys_colour) {
	legend_world w;
	auto& c = w.s().container;
	auto const ideology = c.create_ideology();
	// The colour is set on the ideology alone, so a green swatch proves the row went from the
	// party to its ideology.
	c.ideology.color[ideology] = 0x00FF00u;
	auto const party = c.create_political_party();
	c.political_party.ideology[party] = ideology;
	c.political_party.name[party] = w.s().add_key_win1252("party_blue");
	w.s().set_localised_text(c.political_party.name[party], w.s().add_locale_data_utf8("Blue Party"));

	auto list = make_legend<dcon::political_party_id>(w.s());
	ASSERT_FALSE(list->rows.empty());
	auto& row = *list->rows[0];
	// The cast gives null for any other text class, so this also checks that a party row makes its
	// own kind of title.
	auto* title = dynamic_cast<ui::party_name_text*>(row.find_child_by_name(w.s(), "legend_title"));
	auto* colour = dynamic_cast<ui::tinted_image*>(row.find_child_by_name(w.s(), "legend_color"));
	ASSERT_NE(title, nullptr);
	ASSERT_NE(colour, nullptr);
	list->items = {{party, 1.0f}};
	list->update_rows(w.s());
	EXPECT_EQ(title->text, "Blue Party");
	EXPECT_EQ(colour->green, 0xFF);
	EXPECT_EQ(colour->red, 0);
	EXPECT_EQ(row.value_text->text, "100.0%");
}

} // namespace

} // namespace templates_legend_test
