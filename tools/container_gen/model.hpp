// What the container generator derives from the schema table, and the helpers its emitters share.
#pragma once

#include "tools/schema_reader/schema_reader.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace container_gen {

using schema::kind;
using schema::link;
using schema::property;
using schema::rows;
using schema::shape;

struct incoming_link {
	kind const* rel;
	link const* lk;
};

struct model {
	schema::table const& t;
	std::map<std::string, std::vector<incoming_link>> incoming; // target object -> links to it
	std::map<std::string, std::vector<kind const*>> keyed_by;   // object -> relationships keyed by it
	std::set<std::string> numbered_keys;

	explicit model(schema::table const& table);

	bool is_kind_key(std::string const& key) const;
	// The kind whose ids a counted key's values are (party issues: issue ids), or null.
	kind const* id_kind_of(std::string const& key) const;
	// The id type of an array key: a kind's id, an outside id of types.txt, or a numbered key.
	std::string key_type(std::string const& key) const;
	std::string cpp_type(std::string const& stream_type) const;
	kind const& get(std::string const& name) const;
	// The kind whose size and capacity a kind uses (the key object for keyed relationships).
	kind const& sized_by(kind const& k) const;
	static bool has_delete(kind const& k);
};

std::string id_of(std::string const& name);
std::string rev_name(kind const& rel, link const& lk);
std::string singular(std::string s);
// Member paths of a link column and of its reverse column or list on the target, for writing
// (only the container's own code writes them).
std::string link_column(kind const& rel, link const& lk);
std::string reverse_column(kind const& rel, link const& lk);

struct out_text {
	std::string s;
	template<typename... A>
	out_text& operator()(A const&... parts) {
		((s += parts), ...);
		s += "\n";
		return *this;
	}
};

// Writes `text` to `path` unless the file already holds it, so unchanged outputs are not rebuilt.
[[nodiscard]] bool write_if_changed(std::string const& path, std::string const& text);

// The ids of every kind alone, for files that name rows without touching the container.
std::string emit_ids_header(model const& m);
// The container class: kinds, columns, accessors and the declarations of its operations.
std::string emit_header(model const& m);
// The operations, kinds spread over `parts` files in declaration order.
std::vector<std::string> emit_operations(model const& m, size_t parts);
// The array sizing: the keys of the keyed arrays, their widths and the setting of every width.
std::string emit_sizing_header(model const& m);
std::string emit_sizing(model const& m);

} // namespace container_gen
