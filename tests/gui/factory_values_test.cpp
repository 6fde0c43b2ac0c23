// Factory texts and icons (the state shown for a split definition, workers, the profit's frame and
// colour) and the commodity icon's tooltip: the name, the nation's bonuses, and every technology
// and invention entry for the good, each source named once before its lines.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gui/elements/texts.hpp"
#include "gui/framework/typed_payload.hpp"
#include "tests/support/answering.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/formats.hpp"

namespace factory_values_test {

namespace {

using answering_window = test_support::answering<dcon::factory_id, dcon::commodity_id, dcon::nation_id, dcon::province_id>;

std::string text_of(sys::state& s, text::text_chunk const& c, text::font_id font) {
	test_support::glyph_text glyphs;
	return glyphs.of(c, s, font);
}

// Two goods: steel made by a factory type, coal a mine good; one province with a steel factory.
struct factory_world : gui_test::gui_text_world {
	// The parent of the elements under test, which ask it for their subject. A test switches the
	// factory, good or nation by assigning value<T>() here and then asking the element again.
	answering_window window;
	dcon::commodity_id steel, coal, grain;
	dcon::factory_type_id steel_works;
	dcon::factory_id f;
	dcon::province_id p;
	factory_world() {
		auto& c = s().container;
		for(auto [id, name] : {std::pair{&steel, "Steel"}, std::pair{&coal, "Coal"}, std::pair{&grain, "Grain"}}) {
			*id = c.create_commodity();
			c.commodity.name[*id] = s().add_key_win1252(name);
		}
		// Steel keeps the default false, so the tooltip names its extraction bonuses with the farm
		// keys and coal's with the mine keys.
		c.commodity.is_mine.set(coal, true);
		steel_works = c.create_factory_type();
		c.factory_type.output[steel_works] = steel;
		c.commodity.key_factory[steel] = steel_works;
		// Index 0 names a usable province only after this call. The state test resizes again to 5,
		// which keeps this province and adds four behind it.
		EXPECT_TRUE(c.province_resize(1));
		p = dcon::province_id::from_index(0);
		f = c.create_factory();
		c.factory.building_type[f] = steel_works;
		c.factory_set_province(f, p);
		window.value<dcon::factory_id>() = f;
		window.value<dcon::province_id>() = p;
	}
	template<typename T>
	T& make(ui::element_kind kind = ui::element_kind::text) {
		// The new element goes to the front, so child_at(0) is the one just made, however many
		// came before. The window owns them, so a reference from an earlier make stays valid while
		// later calls add more.
		window.add_child_to_front(ui::make_element<T>(s(), definition(kind, 200, 20)));
		return *static_cast<T*>(window.child_at(0));
	}
	template<typename T>
	std::string shown() {
		// A new element for each call, so the returned text comes from this update and cannot be
		// left over from a previous one.
		auto& t = make<T>();
		t.on_update(s());
		return t.text;
	}
	// Calls fill_tooltip directly, without a mouse or a tooltip window, and returns the lines as
	// plain text. Chunks that share a y are joined with a space, so a label and its value come
	// back as one string.
	std::vector<std::string> tooltip(ui::element& e) {
		text::layout l;
		text::layout_parameters params;
		params.right = 400;
		params.bottom = 1000;
		params.font_id = garamond;
		params.default_colour = text::text_colour::white;
		text::multi_column_layout writer(s(), l, params, 10);
		e.fill_tooltip(s(), 0, 0, writer);
		// colours holds one entry for each chunk, not for each line, and describes the latest
		// call, so a test must read it before it asks for another tooltip.
		colours.clear();
		std::vector<std::string> out;
		int16_t y = -1;
		for(auto const& c : l.chunks) {
			// A y that differs from the previous chunk's starts a line, which relies on the layout
			// storing the chunks of a line one after another. The check for empty opens the first
			// line whatever its y is, even -1.
			if(out.empty() || c.y != y)
				out.emplace_back();
			else
				out.back() += " ";
			y = c.y;
			out.back() += text_of(s(), c, params.font_id);
			colours.push_back(c.colour);
		}
		return out;
	}
	std::vector<text::text_colour> colours;
};

TEST(factory_texts, values_of_the_factory) {
	factory_world w;
	auto& c = w.s().container;
	c.factory.level[w.f] = 3;
	c.factory.actual_production[w.f] = 12.345f;
	// The two employments differ so that exchanged weights would show: 0.25 x 0.5 + 0.75 x 1 would
	// give 26250 workers, not 18750.
	c.factory.primary_employment[w.f] = 0.5f;
	c.factory.secondary_employment[w.f] = 1.0f;
	w.s().economy_definitions.craftsmen_fraction = 0.75f;
	w.s().defines.bramo_factory_per_level_employment = 10000.0f;
	EXPECT_EQ(w.shown<ui::factory_output_name_text>(), "Steel");
	EXPECT_EQ(w.shown<ui::factory_production_text>(), text::format_float(12.345f, 2));
	// (0.25 x 1 + 0.75 x 0.5) x 3 levels x 10000.
	EXPECT_EQ(w.shown<ui::factory_workers_text>(), text::format_float(18750.0f, 2));
	EXPECT_EQ(w.shown<ui::factory_level_text>(), "3");
	// The level's box is 20 wider than defined and starts without the definition's text, in its
	// face's colour (the fixture's garamond is a light face).
	auto& level = w.make<ui::factory_level_text>();
	// make defines the box 200 wide, so 220 is the definition plus the element's own 20. These
	// checks come before any on_update, so they see the state that creation leaves.
	EXPECT_EQ(level.base_data.size_x, 220);
	EXPECT_TRUE(level.text.empty());
	EXPECT_FALSE(level.black_text);
	// No factory answered.
	w.window.value<dcon::factory_id>() = dcon::factory_id{};
	EXPECT_EQ(w.shown<ui::factory_output_name_text>(), "");
	EXPECT_EQ(w.shown<ui::factory_workers_text>(), text::format_float(0.0f, 2));
}

TEST(factory_texts, the_state_of_a_split_definition_is_its_instance_with_the_highest_id) {
	factory_world w;
	auto& c = w.s().container;
	EXPECT_TRUE(c.province_resize(5));
	auto const split = c.create_state_definition();
	auto const other = c.create_state_definition();
	std::vector<dcon::state_instance_id> s;
	for(int i = 0; i < 4; ++i) {
		s.push_back(c.create_state_instance());
		// Province 0 already holds the factory, so the capitals take 1 to 4. Each has its own
		// name, which lets the shown text tell which instance was picked.
		auto const capital = dcon::province_id::from_index(i + 1);
		c.province.name[capital] = w.s().add_key_win1252("Capital" + std::to_string(i));
		c.state_instance.capital[s.back()] = capital;
	}
	c.state_instance.definition[s[0]] = split;
	c.state_instance.definition[s[1]] = split;
	c.state_instance.definition[s[2]] = split;
	// The last instance has the highest id of all but another definition: "Capital3" would mean
	// that the definition was ignored, and "Capital1" that the province's own instance was shown.
	c.state_instance.definition[s[3]] = other;
	c.province.state_membership[w.p] = s[1];
	EXPECT_EQ(w.shown<ui::factory_state_name_text>(), "Capital2");
	// A province in no state: no state is shown.
	c.province.state_membership[w.p] = dcon::state_instance_id{};
	EXPECT_EQ(w.shown<ui::factory_state_name_text>(), "");
}

TEST(factory_profit, frame_and_colour_follow_the_sign) {
	factory_world w;
	auto& c = w.s().container;
	// Both elements are kept for all rows, so each update must also replace what the row before
	// left, for example frame 1 by frame 2 when the profit goes from -0.5 to 0.
	auto& icon = w.make<ui::factory_profit_icon>(ui::element_kind::image);
	auto& money = w.make<ui::factory_profit_colour_text>();
	struct row {
		float profit;
		int32_t frame;
		text::text_colour colour;
	};
	// Green needs a profit above zero; zero shares the red of a loss but has a frame of its own.
	// NaN compares false with everything, so it is neither gain nor loss and ends where zero does.
	row const rows[] = {
		{5.0f, 0, text::text_colour::dark_green},
		{-0.5f, 1, text::text_colour::dark_red},
		{0.0f, 2, text::text_colour::dark_red},
		{std::numeric_limits<float>::quiet_NaN(), 2, text::text_colour::dark_red},
	};
	for(auto const& r : rows) {
		c.factory.full_profit[w.f] = r.profit;
		icon.on_update(w.s());
		money.on_update(w.s());
		EXPECT_EQ(icon.frame, r.frame) << r.profit;
		ASSERT_EQ(money.text_layout.chunks.size(), 1u) << r.profit;
		EXPECT_EQ(text_of(w.s(), money.text_layout.chunks[0], ui::definition_font(money.base_data)), text::format_money(r.profit)) << r.profit;
		EXPECT_EQ(money.text_layout.chunks[0].colour, r.colour) << r.profit;
		EXPECT_EQ(money.text_layout.chunks[0].x, 0.0f);
		EXPECT_EQ(w.shown<ui::factory_profit_text>(), text::format_float(r.profit, 2));
	}
}

// A nation with bonuses for steel and coal, two technologies and an invention.
struct bonus_world : factory_world {
	dcon::nation_id n;
	dcon::technology_id rails, mining, unknown;
	dcon::invention_id converter;
	bonus_world() {
		auto& c = s().container;
		n = c.create_nation();
		// These arrays have one slot for each good and must be sized before use. The 3 matches
		// steel, coal and grain, so another good in factory_world needs a larger count here.
		for(auto* a : {&c.nation.factory_goods_output, &c.nation.rgo_goods_output, &c.nation.rgo_size})
			a->set_key_count(3);
		c.nation.modifier_values.set_key_count(126);
		rails = c.create_technology();
		mining = c.create_technology();
		unknown = c.create_technology();
		converter = c.create_invention();
		// One flag for each technology, and below one for each invention; the counts must grow
		// with the ones created above.
		c.nation.active_technologies.set_key_count(3);
		c.nation.active_inventions.set_key_count(1);
		c.technology.name[rails] = s().add_key_win1252("Rails");
		c.technology.name[mining] = s().add_key_win1252("Mining");
		c.technology.name[unknown] = s().add_key_win1252("Unknown");
		c.invention.name[converter] = s().add_key_win1252("Converter");
		c.nation.active_technologies.set(n, rails, true);
		c.nation.active_technologies.set(n, mining, true);
		c.nation.active_inventions.set(n, converter, true);
		// The entry keeps the good as its id's raw value in a single byte, with the amount in
		// front of it.
		auto mod = [](dcon::commodity_id k, float v) { return sys::commodity_modifier{v, uint8_t(k.value), {}}; };
		// Rails: a coal entry, then a zero steel entry, then a steel entry further down.
		c.technology.factory_goods_output.push_back(rails, mod(coal, 0.1f));
		// The zero entry comes before the real one on purpose: a lookup that stopped at the first
		// steel entry would miss the 0.25, and one that printed zeros would add a line.
		c.technology.factory_goods_output.push_back(rails, mod(steel, 0.0f));
		c.technology.factory_goods_output.push_back(rails, mod(steel, 0.25f));
		c.technology.rgo_size.push_back(rails, mod(steel, -0.1f));
		// Mining gives nothing for steel.
		c.technology.rgo_goods_output.push_back(mining, mod(coal, 0.5f));
		// Not researched.
		c.technology.factory_goods_output.push_back(unknown, mod(steel, 1.0f));
		c.invention.rgo_goods_output.push_back(converter, mod(steel, 0.05f));
		// The five texts differ, so a line built from the wrong key, such as mine for farm,
		// changes the tooltip and fails the comparison.
		for(auto [key, value] : {std::pair{"tech_output", "output"}, std::pair{"tech_mine_output", "mine output"},
					 std::pair{"tech_farm_output", "farm output"}, std::pair{"tech_mine_size", "mine size"},
					 std::pair{"tech_farm_size", "farm size"}})
			s().set_localised_text(s().add_key_win1252(key), s().add_locale_data_utf8(value));
		window.value<dcon::nation_id>() = n;
	}
};

TEST(commodity_icon, frame_is_the_icon_index) {
	bonus_world w;
	auto& icon = w.make<ui::commodity_icon>(ui::element_kind::image);
	w.s().container.commodity.icon[w.coal] = 7;
	w.window.value<dcon::commodity_id>() = w.coal;
	icon.on_update(w.s());
	EXPECT_EQ(icon.frame, 7);
	EXPECT_EQ(icon.tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);
}

TEST(commodity_icon, tooltip_lists_the_nation_bonuses_then_every_source_entry) {
	bonus_world w;
	auto& c = w.s().container;
	auto& icon = w.make<ui::commodity_icon>(ui::element_kind::image);
	w.window.value<dcon::commodity_id>() = w.steel;
	c.nation.factory_goods_output.get(w.n, w.steel) = 0.3f;
	c.nation.rgo_goods_output.get(w.n, w.steel) = 0.0f; // left out
	c.nation.rgo_size.get(w.n, w.steel) = -0.05f;
	// format_percentage gives a negative value its minus, so only the plus of a positive one is
	// added here.
	auto const pct = [](float v) { return (v > 0.0f ? "+" : "") + text::format_percentage(v, 1); };
	// Mining is absent because its one entry is for coal, and Unknown because the nation lacks it,
	// although it has a steel entry of 1.0.
	std::vector<std::string> const expected = {
		"Steel",
		"Steel output: " + pct(0.3f),
		"Steel farm size: " + pct(-0.05f),
		"Rails",
		"Steel output: " + pct(0.25f),
		"Steel farm size: " + pct(-0.1f),
		"Converter",
		"Steel farm output: " + pct(0.05f),
	};
	EXPECT_EQ(w.tooltip(icon), expected);
	// The header is yellow; a positive value green, any other red.
	EXPECT_EQ(w.colours[0], text::text_colour::yellow);
	// Indexes count chunks: the header is 0, each bonus line takes three with the value last, so 3
	// and 6 are the nation's +0.3 and -0.05, and 7 is the name "Rails".
	EXPECT_EQ(w.colours[3], text::text_colour::green);
	EXPECT_EQ(w.colours[6], text::text_colour::red);
	EXPECT_EQ(w.colours[7], text::text_colour::yellow);

	// A mine good takes the mine keys.
	w.window.value<dcon::commodity_id>() = w.coal;
	// The nation has no totals of its own for coal, so the sources follow the name at once. They
	// are read from the technologies, not derived from the totals.
	EXPECT_EQ(w.tooltip(icon), (std::vector<std::string>{"Coal", "Rails", "Coal output: " + pct(0.1f), "Mining",
																	 "Coal mine output: " + pct(0.5f)}));
	// A good with no bonus anywhere: its name only (the modifier sections add their own lines).
	w.window.value<dcon::commodity_id>() = w.grain;
	EXPECT_EQ(w.tooltip(icon), (std::vector<std::string>{"Grain"}));
	// A window that answers no nation: the name only, and no commodity: nothing.
	w.window.value<dcon::commodity_id>() = w.steel;
	w.window.value<dcon::nation_id>() = dcon::nation_id{};
	EXPECT_EQ(w.tooltip(icon), (std::vector<std::string>{"Steel"}));
	w.window.value<dcon::commodity_id>() = dcon::commodity_id{};
	EXPECT_TRUE(w.tooltip(icon).empty());
}

} // namespace

} // namespace factory_values_test
