/*
 * Keeps one sink and level for the whole process and hands out named loggers that share them.
 * Initialisation may come before or after loggers are first fetched: it updates those already
 * registered, and later ones take the stored settings when they are created.
 */
#include "core/log.h"

#include <cstdlib>
#include <mutex>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace pellora::log {

namespace {

struct Settings {
    std::mutex mutex;
    spdlog::sink_ptr sink;
    spdlog::level::level_enum level = spdlog::level::off;
};

Settings& settings()
{
    static Settings instance;
    return instance;
}

} // namespace

void init_from_environment()
{
    char const* value = std::getenv("PELLORA_LOG");
    if (!value || !*value)
        return;
    // The library answers "off" for a name it does not know, so a misspelled level leaves the log
    // silent.
    auto level = spdlog::level::from_str(value);
    if (level == spdlog::level::off)
        return;
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.level = level;
    s.sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    s.sink->set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%-5l%$ %n: %v");
    spdlog::apply_all([&](std::shared_ptr<spdlog::logger> const& logger) {
        logger->sinks().push_back(s.sink);
        logger->set_level(level);
    });
}

std::shared_ptr<spdlog::logger> get(std::string const& target)
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    // Lookup and registration stay under one lock, since registering the same name twice throws.
    if (auto existing = spdlog::get(target))
        return existing;
    auto logger = s.sink ? std::make_shared<spdlog::logger>(target, s.sink)
                         : std::make_shared<spdlog::logger>(target);
    logger->set_level(s.level);
    spdlog::register_logger(logger);
    return logger;
}

} // namespace pellora::log
