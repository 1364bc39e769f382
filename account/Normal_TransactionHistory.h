#pragma once

// The history panel of the money pages: the player's own money movements, ten a page, newest
// first. The backend pages after a start ID ("~" for the newest page, then the last row of the
// page before), so the panel remembers the start of every page it has reached.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Normal_TransactionHistory : public engine::Component {
public:
    struct Row {
        std::string ID, Target, Mode;
        std::int64_t Amount = 0;
        double TimeStamp = 0;  // milliseconds since 1970 UTC
    };
    // What a row shows: its kind, its target cell and which of its two markers.
    struct Kind {
        std::string label, target;
        bool firstMarker = false;
    };
    static Kind Classify(const Row& row);
    // "HH:mm dd/MM/yy" in local time of the time stamp's first ten digits, read as seconds.
    static std::string TimeText(double timeStampMs);

    // Set in the scene. A row: children 0 kind, 1 target, 2 amount (markers as its children 0
    // and 1), 3 time, 4 ID; an image and a button on the row itself.
    engine::Ref<engine::GameObject> Panel_Content;
    engine::Prefab Prefab_TransactionItem;
    engine::Ref<engine::ui::Text> TXT_Page;
    engine::Ref<engine::ui::Button> BTN_Next;
    engine::Ref<engine::ui::Button> BTN_Prev;

    std::int32_t Count_Row = 10;
    std::vector<std::string> StartID_List{"~"};
    std::int32_t index_page = 0;

    void Start() override;
    void OnEnable() override;

    void Click_Next();
    void Click_Prev();

private:
    void OpenPage();
    void RemoveRows();
    void LoadPage(std::int32_t page);
    void OnPage(std::int32_t page, const backend::Reply& reply);
    void ShowRow(const Row& row, std::size_t position);
};
