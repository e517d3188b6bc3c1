#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Error lines about one thing (a file, usually), capped: the first `limit` are logged and the rest
// only counted, then summed up in one line, so a file with a million bad entries cannot flood the log.
class ErrorLines {
public:
    explicit ErrorLines(std::string subject, size_t limit = 10) : m_Subject(std::move(subject)), m_Limit(limit) {}
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    ~ErrorLines() { Finish(); }

    // Logs "<subject>: <message>" while under the limit.
    void Error(const std::string& message) {
        if (m_Count++ < m_Limit) Log::Error(m_Subject + ": " + message);
    }
    size_t Count() const { return m_Count; }
    // Logs how many lines were left out, once.
    void Finish() {
        if (m_Count > m_Limit && !m_Finished)
            Log::Error(m_Subject + ": " + std::to_string(m_Count - m_Limit) + " more errors not shown");
        m_Finished = true;
    }

private:
    std::string m_Subject;
    size_t m_Limit;
    size_t m_Count = 0;
    bool m_Finished = false;
};

} // namespace engine
