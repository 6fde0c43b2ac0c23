// The event graph dump: nodes in a fixed order, effect edges found by walking each node's
// bytecode, then option edges, then the node lines of every node on an edge.
#include "console/event_graph.hpp"

#include "console/dumps.hpp"
#include "core/state.hpp"
#include "script/effect/codes.hpp"
#include "text/names.hpp"

namespace console {

namespace {

// Every event gets this many option nodes right behind its own, used or not. add_events lays them
// out and add_option_edges searches the same distance, so both must use this number.
inline constexpr size_t options_per_event = sys::max_event_options;

// Carries what a walk needs through its recursion. Nodes are named by their index in the output,
// so the vector must not be reordered or resized once edges are being written. The caller sets
// current to the node whose effect is walked.
struct graph_walk {
	sys::state const& state;
	std::vector<event_graph_node>& nodes;
	std::string& out;
	size_t current = 0;
	// Where the store ends: no member walk reads past it.
	uint16_t const* store_end = nullptr;

	// Returns how many words the effect takes, which the caller adds to its position to find the
	// next one.
	int32_t walk(uint16_t const* p, uint16_t const* scope_end);
	void edge(uint16_t const* p);
};

// The kind of event an effect code fires (national or provincial), by its first payload word.
bool fires(uint16_t code, effect::payload_kind kind) {
	// The range tests come before the table lookups they protect, and the size test makes sure
	// that the code has a first payload word at all.
	return code > 0 && code < effect::plain_code_count && effect::data_sizes[code] >= 1 &&
		effect::payload_kinds[code][0] == kind;
}

void graph_walk::edge(uint16_t const* p) {
	// The mask strips the flag bits that share the word with the code.
	uint16_t const code = p[0] & effect::code_mask;
	graph_node_kind target_kind;
	if(fires(code, effect::payload_kind::national_event_id))
		target_kind = graph_node_kind::national_event;
	else if(fires(code, effect::payload_kind::provincial_event_id))
		target_kind = graph_node_kind::provincial_event;
	else
		return;
	// The event id is the word after the code. A code in the last word of the store has none to
	// read.
	if(p + 1 >= store_end)
		return;
	// Option nodes carry the id of their event too, so the kind must match as well as the id. An
	// id without a node gives no edge. If node 3 fires the event at node 0, the line is "A_3 ->
	// A_0;" and both counts rise, which later earns both a node line.
	for(size_t t = 0; t < nodes.size(); ++t) {
		auto const& r = nodes[t].reference;
		if(r.kind == target_kind && r.id == p[1]) {
			++nodes[current].edges;
			++nodes[t].edges;
			out.append("A_").append(std::to_string(current)).append(" -> A_").append(std::to_string(t)).append(";\n");
			return;
		}
	}
}

// Words of the effect at p; members are walked only within their scope.
int32_t graph_walk::walk(uint16_t const* p, uint16_t const* scope_end) {
	// Answers 1 rather than 0 so that a loop that adds the result always moves on.
	if(p >= scope_end)
		return 1;
	edge(p);
	uint16_t const code = p[0] & effect::code_mask;
	// A plain effect is its code word and its payload, and has no members to visit.
	if(code < effect::first_scope_code)
		return effect::data_sizes[code] + 1;
	// A scope needs a size word after its code; without one there is nothing to walk.
	if(p + 1 >= scope_end)
		return 1;
	// The size counts its own word but not the code word. With a size of 5 the scope covers p[0]
	// to p[5], end is p + 6, and the function returns 6.
	int32_t const size = p[1];
	// Clipping to the enclosing scope keeps a nested size from carrying the walk beyond its
	// parent, and so beyond the store.
	uint16_t const* const end = std::min(p + 1 + size, scope_end);
	// Here one more header word follows the size, and each member is a weight and then an effect.
	// With a size of 8 and two members of one payload word each, the weights are at p + 3 and p +
	// 6, the effects at p + 4 and p + 7, and the walk stops at p + 9.
	if(code == effect::random_list_scope) {
		for(uint16_t const* m = p + 3; m + 1 < end;)
			m += 1 + walk(m + 1, end); // each member follows its weight
	} else {
		// Some scopes keep extra words before their first member. The helper gets the whole first
		// word, flags included, not the masked code.
		for(uint16_t const* m = p + 2 + effect::scope_extra_header_words(p[0]); m < end;)
			m += walk(m, end);
	}
	return size + 1;
}

std::string plain(sys::state const& s, dcon::text_key k) {
	return text::key_to_plain_string(s, k);
}

// Adds the nodes of one event kind. The column callable gathers the name, immediate effect and
// options for an id, which lets four differently typed tables share this loop.
template<typename Id, typename Column>
void add_events(sys::state const& s, std::vector<event_graph_node>& nodes, graph_node_kind kind, uint32_t count,
	Column const& column) {
	for(uint32_t i = 0; i < count; ++i) {
		auto const id = Id::from_index(int32_t(i));
		// Binding the returned object to a const reference keeps it alive for the whole loop body.
		auto const& [name, immediate, options] = column(id);
		nodes.push_back({plain(s, name), {kind, kind, uint16_t(id.value), 0}, immediate, 0});
		// Unused slots get nodes too, which keeps the distance between events constant. They gain
		// no edges, so they never reach the file.
		for(size_t slot = 0; slot < options_per_event; ++slot) {
			auto const& o = options[slot];
			nodes.push_back({plain(s, o.name), {graph_node_kind::event_option, kind, uint16_t(id.value), uint8_t(slot)}, o.effect, 0});
		}
	}
}

// The options are held by reference to spare a copy of the array, so an object of this type must
// not outlive the container's data.
struct event_parts {
	dcon::text_key name;
	dcon::effect_key immediate;
	std::array<sys::event_option, sys::max_event_options> const& options;
};

} // namespace

// The order in which nodes are added here fixes their numbers in the graph. The effect walk looks
// up only national and provincial events, so the two nodes that share one reference for a cb type
// or a rebel type can't be confused.
std::vector<event_graph_node> event_graph_nodes(sys::state const& s) {
	auto const& c = s.container;
	std::vector<event_graph_node> nodes;
	add_events<dcon::national_event_id>(s, nodes, graph_node_kind::national_event, c.national_event_size(), [&](auto id) {
		return event_parts{c.national_event.name[id], c.national_event.immediate_effect[id], c.national_event.options[id]};
	});
	add_events<dcon::provincial_event_id>(s, nodes, graph_node_kind::provincial_event, c.provincial_event_size(), [&](auto id) {
		return event_parts{c.provincial_event.name[id], c.provincial_event.immediate_effect[id], c.provincial_event.options[id]};
	});
	add_events<dcon::free_national_event_id>(s, nodes, graph_node_kind::free_national_event, c.free_national_event_size(),
		[&](auto id) {
			return event_parts{c.free_national_event.name[id], c.free_national_event.immediate_effect[id],
				c.free_national_event.options[id]};
		});
	add_events<dcon::free_provincial_event_id>(s, nodes, graph_node_kind::free_provincial_event,
		c.free_provincial_event_size(), [&](auto id) {
			return event_parts{c.free_provincial_event.name[id], c.free_provincial_event.immediate_effect[id],
				c.free_provincial_event.options[id]};
		});
	for(uint32_t i = 0; i < c.decision_size(); ++i) {
		auto const id = dcon::decision_id::from_index(int32_t(i));
		nodes.push_back({plain(s, c.decision.name[id]), {graph_node_kind::decision, {}, uint16_t(id.value), 0}, c.decision.effect[id], 0});
	}
	for(uint32_t i = 0; i < c.cb_type_size(); ++i) {
		auto const id = dcon::cb_type_id::from_index(int32_t(i));
		auto const name = plain(s, c.cb_type.name[id]);
		nodes.push_back({"(add) " + name, {graph_node_kind::cb_type, {}, uint16_t(id.value), 0}, c.cb_type.on_add[id], 0});
		nodes.push_back({"(accept) " + name, {graph_node_kind::cb_type, {}, uint16_t(id.value), 0}, c.cb_type.on_po_accepted[id], 0});
	}
	for(uint32_t i = 0; i < c.rebel_type_size(); ++i) {
		auto const id = dcon::rebel_type_id::from_index(int32_t(i));
		auto const name = plain(s, c.rebel_type.name[id]);
		nodes.push_back({"(siege) " + name, {graph_node_kind::rebel_type, {}, uint16_t(id.value), 0}, c.rebel_type.siege_won_effect[id], 0});
		nodes.push_back({"(demands) " + name, {graph_node_kind::rebel_type, {}, uint16_t(id.value), 0},
			c.rebel_type.demands_enforced_effect[id], 0});
	}
	for(uint32_t i = 0; i < c.issue_option_size(); ++i) {
		auto const id = dcon::issue_option_id::from_index(int32_t(i));
		nodes.push_back({"(execute) " + plain(s, c.issue_option.name[id]), {graph_node_kind::issue_option, {}, uint16_t(id.value), 0},
			c.issue_option.on_execute_effect[id], 0});
	}
	// Labels end up between double quotes in the DOT text, where a quote would end the string and
	// a backslash would start an escape. This runs after the last node is added, so it covers
	// every label.
	for(auto& n : nodes)
		for(auto& ch : n.label)
			if(ch == '\\' || ch == '"')
				ch = '\'';
	return nodes;
}

namespace {

// Each text starts with the quote that closes the label opened by add_node_lines, so the two
// functions must change together.
constexpr std::string_view style_of(graph_node_kind k) {
	switch(k) {
	case graph_node_kind::national_event: return "\", style=\"filled\", fillcolor=crimson, shape=box];\n";
	case graph_node_kind::free_national_event: return "\", style=\"filled\", fillcolor=lightcoral, shape=diamond];\n";
	case graph_node_kind::provincial_event: return "\", style=\"filled\", fillcolor=royalblue2, shape=box];\n";
	case graph_node_kind::free_provincial_event: return "\", style=\"filled\", fillcolor=deepskyblue, shape=diamond];\n";
	case graph_node_kind::decision: return "\", style=\"filled\", fillcolor=darkseagreen1, shape=trapezium];\n";
	case graph_node_kind::cb_type: return "\", style=\"filled\", fillcolor=lemonchiffon1, shape=diamond];\n";
	case graph_node_kind::rebel_type: return "\", style=\"filled\", fillcolor=lightsalmon2, shape=diamond];\n";
	case graph_node_kind::issue_option: return "\", style=\"filled\", fillcolor=lightgoldenrodyellow, shape=diamond];\n";
	case graph_node_kind::event_option: return "\", style=\"filled\", fillcolor=mediumturquoise];\n";
	}
	return "\"];\n";
}

// Relies on the enumeration listing the four event kinds first, with free_provincial_event last
// among them. A kind inserted before it would count as an event.
bool is_event(graph_node_kind k) {
	return uint8_t(k) <= uint8_t(graph_node_kind::free_provincial_event);
}

} // namespace

void add_effect_edges(sys::state const& state, std::vector<event_graph_node>& nodes, std::string& out) {
	auto const& data = state.effect_data;
	graph_walk w{state, nodes, out, 0, data.data() + data.size()};
	for(size_t i = 0; i < nodes.size(); ++i) {
		auto const key = nodes[i].effect.value;
		// A key outside the index, or a start outside the store, means that there is no effect to
		// walk, and the node simply gets no outgoing edges.
		if(size_t(key) >= state.effect_data_indices.size())
			continue;
		int32_t const start = state.effect_data_indices[key];
		if(start < 0 || size_t(start) >= data.size())
			continue;
		// Must be set before the walk, since edge names the source by it. At the top level the end
		// of the store is the only bound; nested scopes narrow it.
		w.current = i;
		(void)w.walk(data.data() + start, w.store_end);
	}
}

// Has to run after add_effect_edges: an option is linked to its event only when its own effect has
// already produced an edge. If option node 2 of event node 0 fires something, this adds "A_0 ->
// A_2;".
void add_option_edges(std::vector<event_graph_node>& nodes, std::string& out) {
	for(size_t l = 0; l < nodes.size(); ++l) {
		if(!is_event(nodes[l].reference.kind))
			continue;
		// The window covers the event's own option nodes, and the comparison of kind and id
		// rejects nodes that belong to another event.
		for(size_t m = l + 1; m < nodes.size() && m <= l + options_per_event; ++m) {
			auto const& r = nodes[m].reference;
			if(r.kind != graph_node_kind::event_option || nodes[m].edges <= 0 || r.event_kind != nodes[l].reference.kind ||
				r.id != nodes[l].reference.id)
				continue;
			// Counting the event as well gives it a node line even when its options are its only
			// link to the graph.
			++nodes[l].edges;
			++nodes[m].edges;
			out.append("A_").append(std::to_string(l)).append(" -> A_").append(std::to_string(m)).append(";\n");
		}
	}
}

// Needs the final counts, so it comes after both edge passes. Nodes without an edge are left out,
// which keeps unconnected events and empty option slots from cluttering the graph.
void add_node_lines(std::vector<event_graph_node> const& nodes, std::string& out) {
	for(size_t i = 0; i < nodes.size(); ++i)
		if(nodes[i].edges > 0)
			out.append("A_").append(std::to_string(i)).append(" [label=\"").append(nodes[i].label).append(style_of(nodes[i].reference.kind));
}

std::string build_event_graph(sys::state const& state) {
	auto nodes = event_graph_nodes(state);
	std::string out = "digraph {\n";
	add_effect_edges(state, nodes, out);
	add_option_edges(nodes, out);
	add_node_lines(nodes, out);
	out.append("}\n");
	return out;
}

// The result can be dropped because write_dump_file has already told the user about a failure.
void write_event_graph(sys::state const& state, line_sink& out) {
	(void)write_dump_file(out, "graph.txt", build_event_graph(state));
}

} // namespace console
