// The ledger: its pages, the sort setting its column headers change, and its ten tables: nations
// (pages 1 to 6), the player's provinces (pages 7 to 9) and its factories (page 10).
#include "gui/windows/ledger/ledger_window.hpp"
#include "gui/windows/ledger/ledger_graphs.hpp"

#include <algorithm>
#include <span>

#include "core/state.hpp"
#include "gui/values/name_texts.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/sort_orders.hpp"
#include "gui/values/factory_values.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/province_values.hpp"
#include "gui/values/shared.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// In page order and read as page_headers[page - 1], so page 10 takes index 9, the factory header.
// A new page needs its entry at the matching place.
constexpr std::string_view page_headers[ledger_page_count] = {"ledger_header_rank", "ledger_header_countrycompare",
	"ledger_header_countryparty", "ledger_header_countrypoliticalreforms", "ledger_header_countrysocialreforms",
	"ledger_header_country_pops", "ledger_header_provinces", "ledger_header_province_pops",
	"ledger_header_provinceproduction", "ledger_header_factoryproduction", "ledger_header_goods_pricehistory",
	"bramo_ledger_header_gdp_history"};

// The width shared out among the columns of flag rows and keyed pages; the other layouts carry
// fixed widths chosen to fit within it.
constexpr int32_t table_width = 972;

// ---- cells ----

std::string not_available(sys::state&, element&) {
	return "N/A";
}

using cell_maker = owned_element (*)(sys::state& state, element_definition_id id);
// Each instantiation has the plain cell_maker signature, so its address can sit in the constexpr
// column tables below.
template<typename T>
owned_element cell(sys::state& state, element_definition_id id) {
	return make_element<T>(state, id);
}

// One entry drives both the header button and the cell under it, so the two can't fall out of
// order when a column is added or moved.
struct column {
	// The text key for the header button's label.
	std::string_view header;
	// Sent as the sort key when the header is pressed, and matched again by page_has_column.
	int32_t key;
	// Makes the cell; the cell finds its nation, province or factory through the row it is placed
	// in.
	cell_maker make;
};

constexpr column page_1[] = {
	{"ledger_country_name", ledger_country_name, &cell<nation_name_text>},
	{"ledger_country_status", ledger_country_status, &cell<nation_status_text>},
	{"ledger_country_milscore", ledger_country_military_score, &cell<nation_military_score_text>},
	{"ledger_country_indscore", ledger_country_industrial_score, &cell<nation_industry_score_text>},
	{"ledger_country_prestige", ledger_country_prestige, &cell<nation_prestige_text>},
	{"ledger_country_totalscore", ledger_country_totalscore, &cell<nation_total_score_text>},
	{"ledger_ppp_gdp", ledger_country_gdp, &cell<value_text<&not_available>>},
	{"ledger_ppp_gdp_per_capita", ledger_country_gdp_per_capita, &cell<value_text<&not_available>>},
};
constexpr column page_2[] = {
	{"ledger_country_name", ledger_country_name, &cell<nation_name_text>},
	{"ledger_country_total_pop", ledger_country_total_pop, &cell<nation_population_text>},
	{"ledger_country_provcount", ledger_country_province_count, &cell<nation_province_count_text>},
	{"ledger_country_factorycount", ledger_country_factory_count, &cell<nation_factory_count_text>},
	{"ledger_country_literacy", ledger_country_literacy, &cell<nation_demographic_share_text>},
	{"ledger_country_leadership", ledger_country_leadership, &cell<nation_leadership_points_text>},
	{"ledger_country_divisions", ledger_country_divisions, &cell<nation_active_regiments_text>},
	{"ledger_country_ships", ledger_country_ships, &cell<nation_ship_count_text>},
};
constexpr column page_3[] = {
	{"ledger_country_name", ledger_country_name, &cell<nation_name_text>},
	{"ledger_country_government", ledger_country_government, &cell<nation_government_text>},
	{"ledger_country_nationalvalue", ledger_country_national_value, &cell<national_value_text>},
	{"ledger_country_rulingparty", ledger_country_ruling_party, &cell<nation_ruling_party_text>},
	{"ledger_country_rulingideology", ledger_country_ruling_ideology, &cell<nation_ruling_ideology_text>},
};
constexpr column page_10[] = {
	{"ledger_state_name", ledger_state_name, &cell<factory_state_name_text>},
	{"ledger_goods", ledger_goods, &cell<factory_output_name_text>},
	{"ledger_output", ledger_output, &cell<factory_production_text>},
	{"ledger_income", ledger_income, &cell<factory_profit_text>},
	{"ledger_employed", ledger_employed, &cell<factory_workers_text>},
	{"ledger_level", ledger_factory_level, &cell<factory_level_text>},
};


// Population and literacy reuse the country keys: the table's item type, not the key, decides
// whether nations or provinces are sorted. The nine columns of 108 fill the 972 exactly.
constexpr column page_7[] = {
	{"ledger_province_name", ledger_province_name, &cell<province_name_text>},
	{"ledger_province_totalpop", ledger_country_total_pop, &cell<province_population_text>},
	{"ledger_province_avgmil", ledger_militancy, &cell<province_militancy_text>},
	{"ledger_province_avgcon", ledger_consciousness, &cell<province_consciousness_text>},
	{"ledger_province_avglit", ledger_country_literacy, &cell<province_literacy_text>},
	{"ledger_province_religion", ledger_religion, &cell<province_religion_text>},
	{"ledger_province_culture", ledger_culture, &cell<province_culture_text>},
	{"ledger_province_issue", ledger_issue, &cell<province_issue_text>},
	{"ledger_province_ideology", ledger_ideology, &cell<province_ideology_text>},
};
// The level column shares its header text with page 10 but has its own key, ledger_rgo_level,
// where factories use ledger_factory_level.
constexpr column page_9[] = {
	{"ledger_province_name", ledger_province_name, &cell<province_name_text>},
	{"ledger_state_name", ledger_state_name, &cell<province_state_text>},
	{"ledger_goods", ledger_goods, &cell<province_rgo_name_text>},
	{"ledger_output", ledger_output, &cell<province_rgo_production_text>},
	{"ledger_income", ledger_income, &cell<province_rgo_profit_text>},
	{"ledger_employed", ledger_employed, &cell<province_subsistence_text>},
	{"ledger_level", ledger_rgo_level, &cell<province_rgo_size_text>},
};

// The span refers to the constexpr tables above, which live as long as the program, so a layout
// can be returned and copied freely.
struct page_layout {
	std::span<column const> columns;
	int32_t header_x;   // the first header button
	int32_t header_w;   // each header button
	bool nation_rows;   // rows start with the nation's flag
	int32_t cell_width; // rows without a flag
};
// Header widths are set by hand to stay within 972: page 1 ends at 24 + 8 * 118 = 968 and page 3
// at 24 + 5 * 189 = 969. Adding a column means choosing the width anew, for the header and, on
// flagless pages, for the cells too.
page_layout layout_of(uint8_t page) noexcept {
	switch(page) {
	case 1:
		return {page_1, 24, 118, true, 0};
	case 2:
		return {page_2, 24, 118, true, 0};
	case 3:
		return {page_3, 24, 189, true, 0};
	case 7:
		return {page_7, 0, 108, false, 108};
	case 9:
		return {page_9, 0, 138, false, 138};
	case 10:
		return {page_10, 0, 162, false, 162};
	// Keyed and graph pages have no fixed columns. The empty span makes page_has_column answer
	// false for them if it gets this far.
	default:
		return {{}, 0, 0, false, 0};
	}
}

// The window keeps one sort setting across page changes, so it may name a column the current page
// lacks. The sort functions ask here first and fall back to the name column on false. On keyed
// pages the kind alone decides; the key itself isn't checked.
bool page_has_column(uint8_t page, ledger_page const& sort) noexcept {
	if(page == 4 || page == 5)
		return sort.kind == ledger_sort_kind::issue;
	if(page == 6 || page == 8)
		return sort.kind == ledger_sort_kind::pop_type;
	if(sort.kind != ledger_sort_kind::column)
		return false;
	for(auto const& c : layout_of(page).columns) {
		if(uint32_t(c.key) == sort.key)
			return true;
	}
	return false;
}

// Largest first unless reversed, equal values by id.
template<typename Id, typename Value>
void sort_ledger_by_value(std::vector<Id>& ids, ledger_page const& sort, Value const& value_of) {
	std::sort(ids.begin(), ids.end(), [&](Id a, Id b) {
		float const va = value_of(a);
		float const vb = value_of(b);
		if(va != vb)
			return sort.reversed ? va < vb : vb < va;
		// The reversal doesn't touch ties, and the id settles them because std::sort may reorder
		// equal elements. Values 5, 9, 9 for ids 1, 2, 3 give 2, 3, 1, and reversed 1, 2, 3.
		return a.index() < b.index();
	});
}

// ---- the pages with a column per issue or pop type ----

// The issues of a reform page: political (type 1) on page 4, the others but party issues on page 5.
std::vector<dcon::issue_id> reform_issues(sys::state const& state, uint8_t page) {
	// Issues come out in id order, and those of type 0 are on neither page.
	std::vector<dcon::issue_id> out;
	auto const& c = state.container;
	for(auto i : c.issue_range()) {
		uint8_t const t = c.issue.issue_type[i];
		if((page == 4 && t == 1) || (page == 5 && t >= 2))
			out.push_back(i);
	}
	return out;
}
// The keys of a keyed page's columns after the name: issue or pop type ids.
std::vector<uint16_t> keyed_columns(sys::state const& state, uint8_t page) {
	// Header buttons and row cells both take their columns from this function, so the same keys in
	// the same order keep each button above its cells. The values are raw ids, not indices, and
	// are turned back with from_value.
	std::vector<uint16_t> out;
	if(page == 4 || page == 5) {
		for(auto i : reform_issues(state, page))
			out.push_back(uint16_t(i.value));
	} else {
		for(auto t : state.container.pop_type_range())
			out.push_back(uint16_t(t.value));
	}
	return out;
}
// Must be constexpr, since ledger_row_of uses it as a template argument.
constexpr bool keyed_page(uint8_t page) noexcept {
	return page == 4 || page == 5 || page == 6 || page == 8;
}
// The row's x for the name column and the width of every column: (972 - start) / (n + 1), never
// below 0.
int32_t keyed_width(int32_t start, size_t columns) noexcept {
	// The extra column is the name, which also keeps the divisor above zero when there are no
	// keys. With a start of 24 and 11 keys the width is 948 / 12 = 79. The cast keeps the division
	// signed, so a start beyond 972 ends at 0 rather than at a huge number.
	return std::max(0, (table_width - start) / int32_t(columns + 1));
}

// A cell of an issue or pop type column.
template<uint8_t Page>
class ledger_keyed_cell : public simple_text {
public:
	// The issue or pop type id as a raw value; which of the two it is follows from Page.
	uint16_t key = 0;
	explicit ledger_keyed_cell(uint16_t k) noexcept : key(k) { }
	void on_update(sys::state& state) override {
		auto const& c = state.container;
		if constexpr(Page == 4 || Page == 5) {
			auto const n = query_up<dcon::nation_id>(state, parent);
			auto const issue = dcon::issue_id::from_value(key);
			// Ids count from 1, so a value equal to key_count is still the last valid issue. A
			// null nation or a larger value gives the null option, and the cell stays blank.
			auto const option = n && issue.value <= c.nation.issues.key_count() ? c.nation.issues.get(n, issue) : dcon::issue_option_id{};
			set_text(state, option ? text::key_to_plain_string(state, c.issue_option.name[option]) : std::string());
		} else {
			auto const t = dcon::pop_type_id::from_value(key);
			float v = 0.0f;
			if constexpr(Page == 6) {
				auto const n = query_up<dcon::nation_id>(state, parent);
				auto const& d = c.nation.demographics;
				// Without demographic keys there is nothing to index, so the cell shows 0, as it
				// does for a null nation.
				if(n && d.key_count() > 0)
					v = d.get(n, demographics::to_key(state, t));
			} else {
				auto const p = query_up<dcon::province_id>(state, parent);
				auto const& d = c.province.demographics;
				if(p && d.key_count() > 0)
					v = d.get(p, demographics::to_key(state, t));
			}
			// The float is limited to the int64 range before formatting, because converting a
			// value outside it would be undefined.
			set_text(state, text::format_large_number(narrowing::saturate(v, INT64_MIN, INT64_MAX)));
		}
	}
};

template<typename Item, uint8_t Page>
class ledger_keyed_row : public listbox_row<Item> {
public:
	void on_create(sys::state& state) override {
		window::on_create(state);
		int32_t x = 0;
		if constexpr(Page != 8) {
			if(auto flag = make_element_by_name<nation_flag_button>(state, "ledger_default_flag")) {
				// The first cell starts at the flag's right edge, read here before the flag is
				// moved into the row. When no flag is made x stays 0.
				x = flag->base_data.position_x + flag->base_data.size_x;
				flag->parent = this;
				this->add_child_to_back(std::move(flag));
			}
		}
		auto const keys = keyed_columns(state, Page);
		int32_t const w = keyed_width(x, keys.size());
		auto const text_id = definition_or_report(state, "ledger_default_textbox");
		// Without the text definition the row keeps its flag, if it has one, and no cells.
		if(!text_id)
			return;
		// A generic lambda, because the name cells and the keyed cells are different types.
		// Positions and sizes are 16-bit fields, so the 32-bit sums are limited before they are
		// narrowed.
		auto place = [&](auto made, int32_t at) {
			if(!made)
				return;
			made->base_data.position_x = int16_t(std::clamp(at, int32_t(INT16_MIN), int32_t(INT16_MAX)));
			made->base_data.position_y = 0;
			made->base_data.size_x = int16_t(std::min(w, int32_t(INT16_MAX)));
			made->parent = this;
			this->add_child_to_back(std::move(made));
		};
		if constexpr(Page == 8)
			place(make_element<province_name_text>(state, text_id), x);
		else
			place(make_element<nation_name_text>(state, text_id), x);
		// Column 0 is the name, hence i + 1: from x = 24 with a width of 79 the first keyed cell
		// stands at 103 and the second at 182.
		for(size_t i = 0; i < keys.size(); ++i)
			place(make_element<ledger_keyed_cell<Page>>(state, text_id, keys[i]), x + w * int32_t(i + 1));
	}
};

// A row of a table page: its cells laid out from the page's columns.
template<typename Item, uint8_t Page>
class ledger_table_row : public listbox_row<Item> {
public:
	void on_create(sys::state& state) override {
		window::on_create(state);
		auto const layout = layout_of(Page);
		int32_t x = 0;
		int32_t width = layout.cell_width;
		if(layout.nation_rows) {
			// Without a flag definition the cells start at the row's left edge.
			if(auto flag = make_element_by_name<nation_flag_button>(state, "ledger_default_flag")) {
				x = flag->base_data.position_x + flag->base_data.size_x;
				flag->parent = this;
				this->add_child_to_back(std::move(flag));
			}
			// The width comes from the real flag, not from header_w: on page 1 a flag ending at 28
			// gives 944 / 8 = 118. Pages with nation rows have at least one column, so the divisor
			// isn't zero.
			width = std::max(0, (table_width - x) / int32_t(layout.columns.size()));
		}
		auto const text_id = definition_or_report(state, "ledger_default_textbox");
		for(auto const& c : layout.columns) {
			if(!text_id)
				break;
			auto made = c.make(state, text_id);
			// A cell that can't be made ends the row, so later cells don't slide under the wrong
			// header.
			if(!made)
				break;
			made->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
			made->base_data.position_y = 0;
			made->base_data.size_x = int16_t(std::clamp(width, 0, int32_t(INT16_MAX)));
			made->parent = this;
			this->add_child_to_back(std::move(made));
			// The running x stays 32-bit and unclamped; only the copy stored in the cell is
			// limited.
			x += width;
		}
	}
};

// Chosen at compile time from the page number, so a table has a single row type and creating a row
// needs no branch on the page.
template<typename Item, uint8_t Page>
using ledger_row_of = std::conditional_t<keyed_page(Page), ledger_keyed_row<Item, Page>, ledger_table_row<Item, Page>>;

template<typename Item, uint8_t Page>
class ledger_table : public listbox<ledger_row_of<Item, Page>, Item> {
public:
	std::string_view row_definition_name() override {
		return "default_listbox_entry";
	}
	void on_update(sys::state& state) override {
		// The question reaches ledger_window::on_message as an empty record and comes back holding
		// the current sort. Asking on each update means the table stores no copy that could go
		// stale.
		auto const sort = query_up<ledger_page>(state, this->parent);
		if constexpr(std::is_same_v<Item, dcon::nation_id>) {
			// The list is rebuilt from the game state and then sorted on each update, before
			// update_rows hands the items to the rows. Sorting after that call would leave the
			// rows showing the old order.
			ledger_nations(state, this->items);
			sort_ledger_nation_page(state, this->items, sort, Page);
		} else if constexpr(std::is_same_v<Item, dcon::province_id>) {
			ledger_provinces(state, this->items);
			sort_ledger_province_page(state, this->items, sort, Page);
		} else {
			ledger_factories(state, this->items);
			sort_ledger_factory_page(state, this->items, sort);
		}
		this->update_rows(state);
	}
};

// The header row of a keyed page: the name button, then a button per issue (its name) or an icon
// per pop type (its sprite, no label).
void add_keyed_header_buttons(sys::state& state, element& header, uint8_t page) {
	auto const& c = state.container;
	auto const keys = keyed_columns(state, page);
	int32_t const start = page == 8 ? 0 : 24;
	// The same division as in the rows, with 948 = 972 - 24 left after the start. Eleven keys give
	// 79 on a nation page, with buttons at 24, 103 and 182, and 972 / 12 = 81 on page 8, where the
	// rows have no flag.
	int32_t const w = page == 8 ? keyed_width(0, keys.size()) : std::max(0, 948 / int32_t(keys.size() + 1));
	auto const id = definition_or_report(state, "ledger_default_button");
	auto add = [&](owned_element made) {
		made->parent = &header;
		header.add_child_to_back(std::move(made));
	};
	if(id) {
		if(auto name = make_element<ledger_sort_button>(state, id)) {
			name->sort_key = uint32_t(page == 8 ? ledger_province_name : ledger_country_name);
			// The name is a fixed column even on a keyed page, so its kind differs from that of
			// the buttons beside it.
			name->key_kind = ledger_sort_kind::column;
			name->base_data.position_x = int16_t(start);
			name->base_data.position_y = 0;
			name->base_data.size_x = int16_t(w);
			name->set_button_text(state, text::key_name_to_plain_string(state,
				page == 8 ? "ledger_province_name" : "ledger_country_name"));
			add(std::move(name));
		}
	}
	bool const issues = page == 4 || page == 5;
	// Issue buttons share the name button's definition, while pop types use an icon of their own.
	// If the definition is missing, the loop condition ends the loop at once.
	auto const icon_id = issues ? id : definition_or_report(state, "ledger_pop_icon");
	for(size_t i = 0; icon_id && i < keys.size(); ++i) {
		auto made = make_element<ledger_sort_button>(state, icon_id);
		if(!made)
			break;
		made->sort_key = keys[i];
		made->key_kind = issues ? ledger_sort_kind::issue : ledger_sort_kind::pop_type;
		made->base_data.position_x = int16_t(std::clamp(start + w * int32_t(i + 1), int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->base_data.position_y = 0;
		if(issues) {
			// Issue buttons are stretched to the column; icons keep the size from their
			// definition.
			made->base_data.size_x = int16_t(w);
			made->set_button_text(state,
				text::key_to_plain_string(state, c.issue.name[dcon::issue_id::from_value(keys[i])]));
		} else {
			auto const t = dcon::pop_type_id::from_value(keys[i]);
			// Sprite numbers count from 1 and frames from 0: sprite 3 shows frame 2, and sprite 0
			// is held at frame 0.
			made->frame = std::max(int32_t(c.pop_type.sprite[t]) - 1, 0);
			made->set_button_text(state, "");
		}
		add(std::move(made));
	}
}

// The header row: a sort button per column of the page.
void add_header_buttons(sys::state& state, element& header, uint8_t page) {
	// Keyed pages must branch off first, since layout_of has no columns for them and the loop
	// below would add nothing.
	if(keyed_page(page)) {
		add_keyed_header_buttons(state, header, page);
		return;
	}
	auto const layout = layout_of(page);
	auto const id = definition_or_report(state, "ledger_default_button");
	int32_t x = layout.header_x;
	for(auto const& c : layout.columns) {
		if(!id)
			break;
		auto made = make_element<ledger_sort_button>(state, id);
		if(!made)
			break;
		made->sort_key = uint32_t(c.key);
		made->key_kind = ledger_sort_kind::column;
		made->base_data.position_x = int16_t(x);
		made->base_data.position_y = 0;
		made->base_data.size_x = int16_t(layout.header_w);
		made->set_button_text(state, text::key_name_to_plain_string(state, c.header));
		made->parent = &header;
		header.add_child_to_back(std::move(made));
		// Each button starts where the one before it ends: 24, 142, 260 and so on for page 1.
		x += layout.header_w;
	}
}

// Builds one page's list with its header from the two definitions the placeholders recorded. The
// window owns the list and the list owns the header; the returned pointer is a view, null when
// there is no list definition.
template<typename Table>
element* make_table(ledger_window& w, sys::state& state, uint8_t page) {
	auto const* d = definition_of(state, w.list_definition);
	if(!d)
		return nullptr;
	auto list = std::make_unique<Table>();
	list->base_data = *d;
	element::set_size_from_sprite(state, list->base_data);
	// The parent is set before on_create, so the list already has a way up to the window while it
	// is being created.
	list->parent = &w;
	list->on_create(state);
	if(auto header = make_element<window>(state, w.header_definition)) {
		// The header's definition is placed relative to the window, but here it becomes the list's
		// child. Subtracting the list's position keeps it in the same spot: a header at y 70 over
		// a list at y 100 gets y -30.
		header->base_data.position_x = int16_t(header->base_data.position_x - list->base_data.position_x);
		header->base_data.position_y = int16_t(header->base_data.position_y - list->base_data.position_y);
		add_header_buttons(state, *header, page);
		header->parent = list.get();
		list->add_child_to_back(std::move(header));
	}
	auto* kept = list.get();
	w.add_child_to_front(std::move(list));
	return kept;
}

// The direction is a template argument, so both buttons fit the table as plain functions.
template<bool Forward>
owned_element page_button(ledger_window&, sys::state& state, element_definition_id id) {
	return make_element<ledger_page_button>(state, id, Forward);
}
// The layout names one list, but each table page needs its own. The definition id is remembered
// for make_table, and an invisible element stands in for the list itself.
owned_element list_placeholder(ledger_window& w, sys::state& state, element_definition_id id) {
	w.list_definition = id;
	return make_element<invisible_element>(state, id);
}
owned_element header_placeholder(ledger_window& w, sys::state& state, element_definition_id id) {
	w.header_definition = id;
	return make_element<invisible_element>(state, id);
}

// The kept_child entries also store the new element in the named window member, which on_update
// later uses. A name absent from the layout leaves its member unset, so those uses test for null.
constexpr child_row<ledger_window> ledger_children[] = {
	{"ledger_linegraphs", &kept_child<ledger_window, ledger_goods_graphs, &ledger_window::goods_graphs>},
	{"ledger_linegraph_legend", &kept_child<ledger_window, ledger_goods_legend, &ledger_window::goods_legend>},
	{"ledger_linegraph_bg", &kept_child<ledger_window, image, &ledger_window::goods_background>},
	{"close", &child_with<ledger_window, generic_close_button, blank_button_text>},
	{"ledger_bg", &child_of<ledger_window, draggable_target>},
	{"page_number", &kept_child<ledger_window, simple_text, &ledger_window::page_number_text>},
	{"ledger_header", &kept_child<ledger_window, simple_text, &ledger_window::header_text>},
	{"prev", &page_button<false>},
	{"next", &page_button<true>},
	{"ledger_sort_buttons", &header_placeholder},
	{"default_listbox", &list_placeholder},
};
static_assert(child_names_unique(ledger_children));

} // namespace

// Pages count from 1 and wrap round: page 1, and also 0, leads to the last page.
uint8_t previous_ledger_page(uint8_t page) noexcept {
	return page <= 1 ? ledger_page_count : uint8_t(page - 1);
}
uint8_t next_ledger_page(uint8_t page) noexcept {
	return page >= ledger_page_count ? 1 : uint8_t(page + 1);
}

void ledger_page_button::button_action(sys::state& state) {
	if(!parent)
		return;
	// The button doesn't change its own page here. The broadcast starts at the parent, so the
	// window and the buttons learn the new number the same way.
	typed_payload next(ledger_page_number{forward ? next_ledger_page(page) : previous_ledger_page(page)});
	(void)parent->dispatch_broadcast(state, next);
}
message_result ledger_page_button::on_broadcast(sys::state&, typed_payload& payload) {
	if(auto const* p = payload.get<ledger_page_number>()) {
		// Each button holds its own copy of the page, brought up to date here so that the next
		// press counts from the page now shown.
		page = p->value;
		return message_result::consumed;
	}
	return message_result::unseen;
}

void ledger_nations(sys::state const& state, std::vector<dcon::nation_id>& out) {
	out.clear();
	auto const& c = state.container;
	for(auto n : c.nation_range()) {
		// Nations without any province are left out of the tables.
		if(c.nation.owned_province_count[n] != 0)
			out.push_back(n);
	}
}

void ledger_provinces(sys::state const& state, std::vector<dcon::province_id>& out) {
	out.clear();
	auto const& c = state.container;
	auto const n = state.local_player_nation;
	// Without a player nation the list stays empty, having been cleared above.
	if(!n)
		return;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		auto const owner = c.state_ownership.nation[s];
		// The walk goes from each owned state instance to its state definition and on to that
		// definition's provinces. A definition can include provinces held by someone else, which
		// the owner test below drops.
		for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
			auto const p = dcon::province_id(m);
			if(p && c.province_ownership.nation[p] == owner)
				out.push_back(p);
		}
	}
}

void sort_ledger_province_page(sys::state const& state, std::vector<dcon::province_id>& provinces, ledger_page const& sort,
		uint8_t page) {
	// Three cases in order: a pop type's numbers on page 8, then a fixed column this page has,
	// then the province name for a setting left over from another page.
	if(page == 8 && sort.kind == ledger_sort_kind::pop_type) {
		auto const& c = state.container;
		// The low byte of the key is taken as the id value. If that is the null id, every province
		// counts as 0 and the order is by id.
		auto const t = dcon::pop_type_id::from_value(sort.key & 0xFF);
		sort_ledger_by_value(provinces, sort, [&](dcon::province_id p) {
			auto const& d = c.province.demographics;
			return t && d.key_count() > 0 ? d.get(p, demographics::to_key(state, t)) : 0.0f;
		});
	} else if(page_has_column(page, sort))
		sort_ledger_provinces(state, provinces, sort);
	else
		sort_ledger_provinces(state, provinces, ledger_page{uint32_t(ledger_province_name), ledger_sort_kind::column, false});
}

// Takes the same path as ledger_provinces and goes one step further, to the factories located in
// each province. The owner test is on the province, so factories in another nation's part of a
// shared state aren't listed.
void ledger_factories(sys::state const& state, std::vector<dcon::factory_id>& out) {
	out.clear();
	auto const& c = state.container;
	auto const n = state.local_player_nation;
	if(!n)
		return;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		auto const owner = c.state_ownership.nation[s];
		for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
			auto const p = dcon::province_id(m);
			if(!p || c.province_ownership.nation[p] != owner)
				continue;
			// A province can hold several factories, and each gets a row of its own.
			for(auto fl : c.factory_location_of_province(p))
				out.push_back(dcon::factory_id(fl));
		}
	}
}

void sort_ledger_nation_page(sys::state const& state, std::vector<dcon::nation_id>& nations, ledger_page const& sort,
		uint8_t page) {
	auto const& c = state.container;
	if((page == 4 || page == 5) && sort.kind == ledger_sort_kind::issue) {
		// By the option in force, largest id first.
		auto const issue = dcon::issue_id::from_value(sort.key & 0xFF);
		sort_ledger_by_value(nations, sort, [&](dcon::nation_id n) {
			// An option's id value serves as its rank. A nation with no option counts as 0, so it
			// comes last, or first when the sort is reversed.
			return issue && issue.value <= c.nation.issues.key_count() ? float(c.nation.issues.get(n, issue).value) : 0.0f;
		});
	} else if(page == 6 && sort.kind == ledger_sort_kind::pop_type) {
		auto const t = dcon::pop_type_id::from_value(sort.key & 0xFF);
		sort_ledger_by_value(nations, sort, [&](dcon::nation_id n) {
			auto const& d = c.nation.demographics;
			return t && d.key_count() > 0 ? d.get(n, demographics::to_key(state, t)) : 0.0f;
		});
	} else if(page_has_column(page, sort))
		sort_ledger_nations(state, nations, sort);
	else
		sort_ledger_nations(state, nations, ledger_page{uint32_t(ledger_country_name), ledger_sort_kind::column, false});
}

void sort_ledger_factory_page(sys::state const& state, std::vector<dcon::factory_id>& factories, ledger_page const& sort) {
	// Factories have just the one page, so its number is fixed here rather than passed in.
	if(page_has_column(10, sort))
		sort_ledger_factories(state, factories, sort);
	else
		sort_ledger_factories(state, factories, ledger_page{uint32_t(ledger_state_name), ledger_sort_kind::column, false});
}

owned_element ledger_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<ledger_window>(ledger_children, *this, state, name, id);
}

void ledger_window::on_create(sys::state& state) {
	window::on_create(state);
	// One bit per commodity and per nation, all set, so every line starts out shown. The sizes are
	// those at creation.
	goods_visible.assign(state.container.commodity_size(), true);
	nations_visible.assign(state.container.nation_size(), true);
	// This must follow window::on_create, which makes the children and so lets the placeholders
	// record the definitions that make_table needs. Page p sits at tables[p - 1], and an entry is
	// null if its list couldn't be made.
	tables[0] = make_table<ledger_table<dcon::nation_id, 1>>(*this, state, 1);
	tables[1] = make_table<ledger_table<dcon::nation_id, 2>>(*this, state, 2);
	tables[2] = make_table<ledger_table<dcon::nation_id, 3>>(*this, state, 3);
	tables[3] = make_table<ledger_table<dcon::nation_id, 4>>(*this, state, 4);
	tables[4] = make_table<ledger_table<dcon::nation_id, 5>>(*this, state, 5);
	tables[5] = make_table<ledger_table<dcon::nation_id, 6>>(*this, state, 6);
	tables[6] = make_table<ledger_table<dcon::province_id, 7>>(*this, state, 7);
	tables[7] = make_table<ledger_table<dcon::province_id, 8>>(*this, state, 8);
	tables[8] = make_table<ledger_table<dcon::province_id, 9>>(*this, state, 9);
	tables[9] = make_table<ledger_table<dcon::factory_id, 10>>(*this, state, 10);
	// On failure the member is left as it was. On success its pointer is taken before ownership
	// moves to the window.
	auto attach = [&](owned_element made, element*& kept) {
		if(!made)
			return;
		kept = made.get();
		made->parent = this;
		add_child_to_front(std::move(made));
	};
	// The background is added first because each later child goes in front of it.
	attach(make_element_by_name<image>(state, "gdp_ledger_linegraph_bg"), gdp_background);
	attach(make_element_by_name<ledger_gdp_graphs>(state, "gdp_ledger_linegraphs"), gdp_graphs);
	attach(make_element_by_name<ledger_gdp_legend>(state, "gdp_ledger_linegraph_legend"), gdp_legend);
	// Gives the page buttons their starting page and, through the window's own on_broadcast, runs
	// a first update. It therefore comes after the tables and graph elements exist.
	typed_payload first(ledger_page_number{page});
	(void)dispatch_broadcast(state, first);
	// Hidden last, so the window starts closed after that update.
	set_visible(state, false);
}

void ledger_window::on_update(sys::state& state) {
	if(page_number_text)
		page_number_text->set_text(state, std::to_string(page));
	// Everything is hidden first and the current page's elements are shown afterwards, so no page
	// needs to know which one was shown before it.
	for(auto* t : tables) {
		if(t)
			t->set_visible(state, false);
	}
	for(auto* e : {goods_graphs, goods_legend, goods_background, gdp_graphs, gdp_legend, gdp_background}) {
		if(e)
			e->set_visible(state, false);
	}
	// Guards the page - 1 indexing below; a page outside the range leaves all tables and graphs
	// hidden.
	if(page < 1 || page > ledger_page_count)
		return;
	if(header_text)
		header_text->set_text(state, text::key_name_to_plain_string(state, page_headers[page - 1]));
	// Pages past the tables are the graph pages, handled below.
	if(page <= ledger_table_count && tables[page - 1])
		tables[page - 1]->set_visible(state, true);
	// Null entries are skipped, so a missing legend or background doesn't keep the rest of the
	// page from showing.
	auto show = [&](std::initializer_list<element*> shown) {
		for(auto* e : shown) {
			if(e)
				e->set_visible(state, true);
		}
	};
	if(page == 11)
		show({goods_graphs, goods_legend, goods_background});
	if(page == 12)
		show({gdp_graphs, gdp_legend, gdp_background});
}

message_result ledger_window::on_message(sys::state& state, typed_payload& payload) {
	// The answers are pointers to the window's own vectors, not copies. A legend check box flips a
	// bit through them, and the goods graphs read the same bit on their next update.
	if(answer(payload, goods_visibility_query{&goods_visible})
			|| answer(payload, nation_visibility_query{&nations_visible}))
		return message_result::consumed;
	if(auto const* sent = payload.get<ledger_page>()) {
		// A query holds the empty record; a header's press sends the new one.
		if(payload.holds<ledger_page>() && (sent->kind != ledger_sort_kind::none || sent->key != 0 || sent->reversed) ) {
			// Stored before the update, because the tables ask for the sort while they update and
			// are answered by the branch below. A record with no kind, key 0 and no reversal
			// counts as a question, so a press must differ from that; the header buttons made here
			// set a real kind.
			sort = *sent;
			dispatch_update(state);
		} else {
			// Overwrites the empty record in place, which is how the asker receives the sort.
			payload.assign(ledger_page(sort));
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

message_result ledger_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* p = payload.get<ledger_page_number>()) {
		// Set before the update, since on_update picks what to show from it.
		page = p->value;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

ledger_window* ledger_window_of(sys::state& state) noexcept {
	// Null when the registered window is absent or of another type, so callers must test the
	// result.
	return dynamic_cast<ledger_window*>(window_of(state, window_id::ledger));
}

owned_element make_ledger_window(sys::state& state, element_definition_id definition) {
	return make_element<ledger_window>(state, definition);
}

} // namespace ui
