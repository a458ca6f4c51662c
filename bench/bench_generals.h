#pragma once

// The generals the window benchmarks open: names, ids and numbers that vary from
// row to row, so that searching and sorting have something to do.

#include "data/general.h"

#include <string>

namespace sg8::bench {

inline GeneralList makeGenerals(int count)
{
    const char* surnames[] = {"张", "王", "李", "赵", "刘", "陈", "欧阳", "诸葛"};
    const char* givenNames[] = {"三", "飞", "云", "亮", "备", "羽", "超", "忠"};
    GeneralList generals(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CustomGeneral& g = generals[static_cast<std::size_t>(i)];
        g.id = 10000 + i;
        g.surname = GeneralText::fromUtf8(std::string(surnames[i % 8]));
        g.givenName = GeneralText::fromUtf8(std::string(givenNames[(i / 8) % 8]));
        g.courtesyName = GeneralText::fromUtf8(std::string("子") + givenNames[i % 8]);
        g.biography = GeneralText::fromUtf8("第" + std::to_string(i) + "名自创武将，生于乱世，以勇武闻名。");
        g.modelCode = GeneralText::fromUtf8("m_" + std::to_string(i % 97));
        g.weaponType = 1 + i % 8;
        g.gender = 1 + i % 2;
        g.dialogueStyle = 1 + i % 9;
        g.birthYear = 150 + i % 50;
        g.lifespan = 40 + i % 40;
        g.baseStamina = i % 100;
        g.baseStrength = (i * 7) % 100;
        g.baseIntelligence = (i * 13) % 100;
        g.righteousness = (i * 3) % 100;
    }
    return generals;
}

}  // namespace sg8::bench
