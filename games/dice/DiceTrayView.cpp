/*
 * Draws the tray from above with flat shapes, in world units that the camera's transform maps to
 * the screen. Order decides what covers what: wall, cloth, then die by die a shadow and the upward
 * faces, the one most square to the viewer last. A die's place comes from its own object but its
 * rotation from the model child, since that is what the roller turns to show the wanted number.
 */
#include "games/dice/DiceTrayView.h"

#include <algorithm>
#include <array>
#include <vector>

#include "games/dice/DeterministicDice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Painter.h"
#include "platform/engine/ui/Screen.h"
#include "platform/physics/scenarios/DiceTable.h"

namespace DICE {
namespace {

namespace ui = engine::ui;
using engine::Vector3;
using Table = physics::scenarios::DiceTable;

const ui::Color kCloth = ui::Color::Rgba8(24, 110, 70);
const ui::Color kWall = ui::Color::Rgba8(92, 58, 30);
const ui::Color kDie = ui::Color::Rgba8(250, 248, 240);
const ui::Color kEdge = ui::Color::Rgba8(60, 60, 60);
const ui::Color kPip = ui::Color::Rgba8(20, 20, 20);
const ui::Color kShadow{0, 0, 0, 0.25f};

// Pip centres of a face in its own square (-0.5..0.5 on both axes).
std::vector<ui::Vec2> Pips(int face) {
    // Pips sit a quarter of the edge from the middle lines. Any number other than 1 to 5 gets the
    // six-pip layout.
    const float a = 0.25f;
    switch (face) {
        case 1: return {{0, 0}};
        case 2: return {{-a, -a}, {a, a}};
        case 3: return {{-a, -a}, {0, 0}, {a, a}};
        case 4: return {{-a, -a}, {a, -a}, {-a, a}, {a, a}};
        case 5: return {{-a, -a}, {a, -a}, {0, 0}, {-a, a}, {a, a}};
        default: return {{-a, -a}, {a, -a}, {-a, 0}, {a, 0}, {-a, a}, {a, a}};
    }
}

ui::Vec2 Top(Vector3 p) { return engine::render::Camera2D::OnTable(p); }

}  // namespace

engine::render::Camera2D DiceTrayView::Camera() const {
    engine::render::Camera2D camera;
    // On a 1920 by 1080 screen the default area gives a viewport 960 wide and 691.2 high, starting
    // at 480, 183.6. The size below adds 1.2 to the tray's half width: 1 for the wall Draw paints
    // round the cloth and 0.2 to spare.
    const float w = ui::Screen::width(), h = ui::Screen::height();
    camera.viewport = {screenArea.x * w, screenArea.y * h, screenArea.width * w, screenArea.height * h};
    camera.orthographicSize = Table::kTrayHalf + 1.2f;
    return camera;
}

void DiceTrayView::Draw(engine::render::Painter& painter) {
    const engine::render::Camera2D camera = Camera();
    painter.SetTransform(camera.WorldToScreen());
    const float h = Table::kTrayHalf, t = 1;
    painter.FillRect({-h - t, -h - t, 2 * (h + t), 2 * (h + t)}, kWall);
    painter.FillRect({-h, -h, 2 * h, 2 * h}, kCloth);
    if (diceContainer) {
        for (engine::GameObject* die : diceContainer->Children()) {
            if (!die->activeInHierarchy()) continue;
            const engine::GameObject* model = die->GetChild(DeterministicDice::kModelChild);
            const engine::Quaternion rotation = model ? model->transform.rotation() : die->transform.rotation();
            const Vector3 centre = die->transform.position();
            const float half = Table::kEdge * 0.5f;
            // A shadow on the cloth, larger the higher the die flies.
            const float lift = std::max(0.0f, centre.y - half);
            // At lift 2 the offset grows from 0.15 to 0.35 on each axis, while the radius stays at
            // 1.3 times half.
            painter.FillCircle(Top(centre) + ui::Vec2{0.15f + lift * 0.1f, -0.15f - lift * 0.1f}, half * 1.3f, kShadow);
            struct Face { int number; float up; };
            std::vector<Face> faces;
            for (int f = 1; f <= 6; ++f) {
                const Vector3 dir = rotation * engine::FromPhysics(Table::FaceDirection(f));
                // Drops faces that point down or are seen nearly edge-on; at most three faces of a
                // cube remain.
                if (dir.y > 0.02f) faces.push_back({f, dir.y});
            }
            std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.up < b.up; });
            // A die seen higher up looks larger.
            const float scale = 1 + lift * 0.06f;
            for (const Face& face : faces) {
                const Vector3 n = engine::FromPhysics(Table::FaceDirection(face.number));
                // u has to lie in the face: the x axis serves unless the normal itself runs along
                // x, and then y does. The cross product gives the face's second direction.
                const Vector3 u = std::abs(n.x) > 0.5f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
                const Vector3 v = engine::Cross(n, u);
                auto at = [&](float a, float b) {
                    const Vector3 local = (n * 0.5f + u * a + v * b) * (Table::kEdge * scale);
                    return Top(centre + rotation * local);
                };
                const std::array<ui::Vec2, 4> corners = {at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.5f, 0.5f), at(-0.5f, 0.5f)};
                // A face square to the viewer (up = 1) keeps its full colour; at 0.3 the factor is
                // 0.685, and below that the pips are left out.
                const float shade = 0.55f + 0.45f * face.up;
                painter.FillPolygon(corners, {kDie.r * shade, kDie.g * shade, kDie.b * shade, 1});
                painter.DrawPolygon(corners, kEdge, 0.03f);
                if (face.up < 0.3f) continue;
                for (const ui::Vec2 pip : Pips(face.number))
                    painter.FillCircle(at(pip.x, pip.y), 0.09f * Table::kEdge * scale * face.up, kPip);
            }
        }
    }
    painter.ResetTransform();
}

}  // namespace DICE
