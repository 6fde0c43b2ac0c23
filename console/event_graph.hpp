// The graph of what fires which event, as a dot file: events, their options, decisions, casus belli,
// rebel and issue-option effects, with an edge to every event an effect fires.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/line_sink.hpp"
#include "core/container_types.hpp"

namespace sys {
struct state;
}

namespace console {

enum class graph_node_kind : uint8_t {
	national_event, free_national_event, provincial_event, free_provincial_event, decision, cb_type, rebel_type,
	issue_option, event_option,
};

// What a node stands for: the kind with the stored id (row + 1) of its thing; an option's event is
// the kind and id of its event node and its slot.
struct event_graph_reference {
	graph_node_kind kind = graph_node_kind::national_event;
	graph_node_kind event_kind = graph_node_kind::national_event; // options only
	uint16_t id = 0;
	uint8_t slot = 0;
};

struct event_graph_node {
	std::string label;
	event_graph_reference reference;
	dcon::effect_key effect;
	int32_t edges = 0;
};

// The nodes in their order, labels made safe for the dot text, no edges yet.
[[nodiscard]] std::vector<event_graph_node> event_graph_nodes(sys::state const& state);
// Phase 1: an edge from each node to every event its effect fires.
void add_effect_edges(sys::state const& state, std::vector<event_graph_node>& nodes, std::string& out);
// Phase 2: an edge from each event to those of its options (the nodes right after it) on an edge.
void add_option_edges(std::vector<event_graph_node>& nodes, std::string& out);
// Phase 3: the line of every node on an edge.
void add_node_lines(std::vector<event_graph_node> const& nodes, std::string& out);

// The whole dot text.
[[nodiscard]] std::string build_event_graph(sys::state const& state);
// graph: "graph.txt" in the out-of-sync folder; a red line when it cannot be written.
void write_event_graph(sys::state const& state, line_sink& out);

} // namespace console
