#include "platform/engine/Math.h"

#include <algorithm>

namespace engine {

namespace {

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Rows of the rotation matrix of R = Ry * Rx * Rz, as far as they are needed.
    float m00 = 1 - 2 * (y * y + z * z);
    float m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m20 = 2 * (x * z - w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay;
    float az;
    if (std::abs(sx) < 0.99999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {  // gimbal lock: fold the roll into the yaw
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

float Angle(Quaternion a, Quaternion b) {
    // atan2 of the relative rotation stays exact for small angles, where acos of a dot
    // product close to 1 loses most of its digits.
    Quaternion r = a.Normalized().Inverse() * b.Normalized();
    float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(v, std::abs(r.w)) * kRad2Deg;
}

}  // namespace engine
