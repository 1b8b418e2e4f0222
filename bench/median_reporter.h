// Keeps the median of each benchmark (and its counters) for the ratio lines that close each
// benchmark program, while the console shows every run as usual.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  enum class Clock { Real, Processor };
  explicit MedianReporter(Clock clock = Clock::Real) : clock_(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      medianMs[name] = clock_ == Clock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      for (const auto& [counterName, counter] : run.counters) {
        counters[name + "." + counterName] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::string, double> medianMs;
  std::map<std::string, double> counters;

 private:
  Clock clock_;
};
