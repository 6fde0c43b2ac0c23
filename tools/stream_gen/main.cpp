// stream_gen: generates the record stream's masks and catalogue from the schema and bit tables.
#include <cstdio>
#include <string>
#include <vector>

#include "bits_table.hpp"
#include "emit.hpp"

int main(int argc, char** argv) {
	if(argc < 3) {
		std::fprintf(stderr, "usage: stream_gen <stream_bits.txt> <output folder>\n");
		return 2;
	}
	std::string const bits_path = argv[1];
	std::string const out_dir = argv[2];
	std::vector<std::string> errors;
	auto rows = stream_gen::read_bits_table(bits_path, errors);
	if(rows.size() != 947)
		errors.push_back(bits_path + ": expected 947 bits, found " + std::to_string(rows.size()));
	if(!errors.empty()) {
		for(auto& e : errors)
			std::fprintf(stderr, "%s\n", e.c_str());
		return 1;
	}
	if(!stream_gen::emit_masks(rows, out_dir + "/stream_masks.cpp")) {
		std::fprintf(stderr, "cannot write %s/stream_masks.cpp\n", out_dir.c_str());
		return 1;
	}
	return 0;
}
