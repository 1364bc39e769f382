/*
 * Provides the vector, quaternion and pose arithmetic that the physics code uses on its own side
 * of the Bullet conversions. Operations return new values, apart from the compound assignments,
 * which are written in terms of the plain operators.
 */
#pragma once

#include <cmath>

// Small value types of the physics API, so that callers never see Bullet's types. Single
// precision like the Bullet build the library links against.
namespace physics {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // Compares exactly, without a tolerance; callers use it to recognise a vector that is
    // precisely zero.
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 Cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr float SqrLength() const { return Dot(*this); }
    float Length() const { return std::sqrt(SqrLength()); }
    // A zero vector comes back as zero instead of dividing by zero, so callers can test the result
    // for a missing direction.
    Vec3 Normalized() const {
        const float len = Length();
        return len > 0 ? *this / len : Vec3{};
    }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

// Unit quaternion (x, y, z, w).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr bool operator==(const Quat&) const = default;

    // The axis may have any non-zero length. A quarter turn about Y gives about (0, 0.707, 0,
    // 0.707).
    static Quat AxisAngle(const Vec3& axis, float radians) {
        const Vec3 n = axis.Normalized() * std::sin(radians * 0.5f);
        return {n.x, n.y, n.z, std::cos(radians * 0.5f)};
    }
    // The product a * b rotates by b first, then by a.
    constexpr Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    // Gives q v q* without building a matrix, and needs a unit quaternion. For the quarter turn
    // about Y, (1, 0, 0) gives t = (0, 0, -1.414) and ends at (0, 0, -1).
    constexpr Vec3 Rotate(const Vec3& v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

}  // namespace physics
