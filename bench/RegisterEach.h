// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace xinghe::bench {

// Registers every benchmark of `benches` (name, function taking the item) for every item, as
// "name/item name", timed in microseconds of real time.
template <typename Item, typename Benches> void RegisterEach(const std::vector<Item>& items, const Benches& benches) {
    for (const Item& item : items) {
        for (const auto& [name, fn] : benches) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + item.name).c_str(), fn, &item)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
}

} // namespace xinghe::bench
