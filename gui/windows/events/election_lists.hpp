// The election window's pieces: the nation's active parties with their stance on the election's
// issue and their popularity, the two pie charts, and the options of the issue.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/politics.hpp"
#include "gui/windows/politics/issue_support.hpp"

namespace ui {

// The share of the nation's population that supports the ideology; none when it has no population.
[[nodiscard]] bool ideology_population_share(sys::state const& state, dcon::nation_id n, dcon::ideology_id i, float& share);
// The options of the issue in id order.
[[nodiscard]] std::vector<dcon::issue_option_id> options_of_issue(sys::state const& state, dcon::issue_id issue);

// A row answering its party and the party's ideology.
class election_row : public listbox_row<dcon::political_party_id> {
public:
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class election_party_row : public election_row {
public:
	simple_text* desc_text = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
};
class election_popularity_row : public election_row {
public:
	simple_text* title_text = nullptr;
	simple_text* value_text = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
};

template<typename Row>
class election_party_list : public listbox<Row, dcon::political_party_id> {
public:
	std::string_view row_definition_name() override {
		return "eew_item";
	}
	void on_update(sys::state& state) override;
};
using election_parties_list = election_party_list<election_party_row>;
using election_popularity_list = election_party_list<election_popularity_row>;

// Both charts stand four times their definition's size.
class election_ideology_chart : public voter_ideology_piechart {
public:
	void on_create(sys::state& state) override;
};
class election_popularity_chart : public piechart<dcon::political_party_id> {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// Sizes a chart from its definition: x moved by 8 - w/2 - 2w, box 4w x 4h, radius 2w.
template<typename Key>
void enlarge_election_chart(piechart<Key>& chart);

// Rows as the politics window shows an option: its name and its support among people and voters.
class election_issues_list : public listbox<issue_option_row, dcon::issue_option_id> {
public:
	std::string_view row_definition_name() override {
		return "ew_issue_option_window";
	}
	void on_update(sys::state& state) override;
};

// The election window's children of these names; null for any other name.
owned_element make_election_child(sys::state& state, std::string_view name, element_definition_id id);

} // namespace ui
