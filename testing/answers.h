#pragma once
// Answers for the rules' questions in tests that run them without screens: every question the
// same answer, and what was asked and told kept in order when the test wants to look.
#include <string>
#include <vector>

#include "core/answers.h"

namespace testing_support {

inline core::Answers Answering(int answer, std::vector<std::string>* asked = nullptr,
                               std::vector<std::string>* told = nullptr) {
    core::Answers answers;
    answers.ask = [answer, asked](const std::string& question, int) {
        if (asked) asked->push_back(question);
        return answer;
    };
    if (told) answers.tell = [told](const std::string& message) { told->push_back(message); };
    return answers;
}

} // namespace testing_support
