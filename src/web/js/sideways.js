// A phone turned sideways: the game is drawn as large as fits, with a hint to turn it upright
// over it. A tablet or a desktop window wider than tall plays as it is, letterboxed; only a
// touch screen whose short side is a phone's counts as a phone.

const PHONE_SHORT_SIDE = 600; // CSS pixels: tablets are wider than this however they are held

export function isSidewaysPhone() {
  const touch = window.matchMedia("(pointer: coarse)").matches;
  const phone = Math.min(window.screen.width, window.screen.height) < PHONE_SHORT_SIDE;
  return touch && phone && window.innerWidth > window.innerHeight;
}

export function watchSideways() {
  const hint = document.createElement("div");
  hint.id = "sideways";
  hint.setAttribute("role", "status");
  hint.textContent = "휴대폰을 세로로 돌려 주세요. 이 게임은 세로 화면으로 합니다.";
  Object.assign(hint.style, {
    position: "fixed", left: "50%", top: "50%", transform: "translate(-50%, -50%)", maxWidth: "80vw",
    padding: "14px 18px", borderRadius: "10px", background: "#000c", color: "#fff", textAlign: "center",
    font: "16px sans-serif", lineHeight: "1.5", pointerEvents: "none", zIndex: "5",
  });
  document.body.append(hint);
  const update = () => {
    hint.hidden = !isSidewaysPhone();
  };
  window.addEventListener("resize", update);
  update();
  return hint;
}
