#pragma once
// The player slot of the search and versus pages, and the reel of game pictures that runs in
// a slot while its seat is empty.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

class Normal_Main_SearchItem : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Image> IMG_PIC;
    engine::Ref<engine::ui::Text> TXT_Name;
    engine::Ref<engine::ui::Text> TXT_Fee;
    engine::ui::Sprite DefaultSprite;
    engine::Ref<engine::GameObject> AnimatedPanel;

    std::string PlayerID;  // "" or "no": no player yet
    std::string ImageID;

    void SetPlayer(const std::string& playerId);
    void Update() override;
};

// "", "no" and "NO" leave a seat empty; unlike a badge, a slot looks bot IDs up too.
bool IsEmptySeat(const std::string& playerId);

class Normal_Main_SearchingAnim : public engine::Component {
public:
    // Set in the scene.
    std::vector<engine::ui::Sprite> sprites;
    std::array<engine::Ref<engine::ui::Image>, 3> Images;  // above, middle, below
    float Speed_Move = 20;

    int index_sprite = 0;
    float size_width = 120;
    float prev_y = -120;  // the middle cell's local height

    void Start() override;
    void Update() override;

private:
    void Place();
    void Next(engine::Ref<engine::ui::Image>& cell);
};
