// The page around the game: lays the screen out, the full-screen button, the on-screen keys of a
// touch screen, and what the page says while loading and after the program ends. The game itself
// draws, listens and plays through its backend (src/platform/web/web_backend.cpp, with its
// JavaScript half in backend_library.js).
"use strict";

const stage = document.getElementById("stage");
const canvas = document.getElementById("screen");
const statusLine = document.getElementById("status");

// Integer scale factors across and down for a width x height picture in a box of boxWidth x
// boxHeight device pixels: every mode filled the old monitor's 4:3 screen, so the largest
// picture whose shape is near 4:3 wins; a box too small for any gets the shape nearest 4:3.
function integerScale(width, height, boxWidth, boxHeight) {
  const nearEnough = Math.log(1.25);
  let best = null;
  for (let down = 1; down * height <= boxHeight; ++down) {
    for (let across = 1; across * width <= boxWidth; ++across) {
      const error = Math.abs(Math.log((width * across) / (height * down) / (4 / 3)));
      const area = width * across * height * down;
      const candidate = {across, down, error, area};
      if (best === null) best = candidate;
      else if (error <= nearEnough && best.error <= nearEnough) {
        if (area > best.area) best = candidate;
      } else if (error < best.error) best = candidate;
    }
  }
  return best;
}

function layout() {
  const fullscreen = document.fullscreenElement === stage;
  let spaceWidth = window.innerWidth;
  let spaceHeight = window.innerHeight;
  if (!fullscreen) {
    for (const element of document.body.children) {
      if (element !== stage && element.tagName !== "SCRIPT") spaceHeight -= element.offsetHeight;
    }
    spaceHeight -= 8;
  }
  const boxWidth = Math.max(64, Math.floor(Math.min(spaceWidth, (spaceHeight * 4) / 3)));
  const boxHeight = Math.floor((boxWidth * 3) / 4);
  if (!fullscreen) {
    stage.style.width = boxWidth + "px";
    stage.style.height = boxHeight + "px";
  }
  const ratio = window.devicePixelRatio || 1;
  const shownWidth = fullscreen ? spaceWidth : boxWidth;
  const shownHeight = fullscreen ? spaceHeight : boxHeight;
  const scale = integerScale(canvas.width, canvas.height, shownWidth * ratio, shownHeight * ratio);
  if (scale) {
    canvas.style.width = (canvas.width * scale.across) / ratio + "px";
    canvas.style.height = (canvas.height * scale.down) / ratio + "px";
  } else {
    // Smaller than the picture itself: shrink it to the box, still 4:3.
    canvas.style.width = boxWidth + "px";
    canvas.style.height = boxHeight + "px";
  }
}

let shownShape = "";
var Module = {
  canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onFirstFrame: () => {
    performance.mark("quiventa-first-frame");
    statusLine.hidden = true;
  },
  onFrameShape: (width, height) => {
    const shape = width + "x" + height;
    if (shape === shownShape) return;
    shownShape = shape;
    layout();
  },
  onBorderColour: (colour) => {
    stage.style.background = colour;
  },
  onAbort: (what) => {
    statusLine.textContent = `QUIVENTA could not start: ${what}`;
    statusLine.hidden = false;
  },
  onProgramEnded: () => {
    statusLine.textContent = "QUIVENTA has ended. Reload the page to play again.";
    statusLine.hidden = false;
    canvas.hidden = true;
  },
};

window.addEventListener("resize", layout);
document.addEventListener("fullscreenchange", layout);
window.addEventListener("load", () => {
  layout();
  stage.focus();
});

document.getElementById("fullscreen").addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen();
  stage.focus();
});
// The game keeps the keyboard: a click anywhere but the name field gives the focus back.
document.addEventListener("pointerup", (event) => {
  if (event.target.tagName !== "INPUT") stage.focus();
});

// On a touch screen, buttons type the keys; a held button repeats like a held key.
const touch = document.getElementById("touch");
if (window.matchMedia("(pointer: coarse)").matches || "ontouchstart" in window) {
  touch.hidden = false;
  layout();
}
for (const button of touch.querySelectorAll("button")) {
  let repeat = null;
  const press = () => {
    if (Module.quiventaPress) Module.quiventaPress(button.dataset.code, button.dataset.key || "");
  };
  const release = () => {
    clearTimeout(repeat);
    clearInterval(repeat);
    repeat = null;
  };
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    press();
    release();
    repeat = setTimeout(() => {
      repeat = setInterval(press, 100);
    }, 400);
  });
  for (const end of ["pointerup", "pointercancel", "pointerleave"]) {
    button.addEventListener(end, release);
  }
}

// The name field opens the touch screen's keyboard: what is typed there goes to the game, letter by
// letter, and a shorter field means Backspace.
const nameField = document.getElementById("name");
let typedName = "";
nameField.addEventListener("input", () => {
  const now = nameField.value;
  if (!Module.quiventaPress) return;
  let same = 0;
  while (same < typedName.length && same < now.length && typedName[same] === now[same]) ++same;
  for (let i = same; i < typedName.length; ++i) Module.quiventaPress("Backspace", "");
  for (const character of now.slice(same)) {
    Module.quiventaPress("", character, character !== character.toLowerCase());
  }
  typedName = now;
});
nameField.addEventListener("keydown", (event) => {
  if (event.key !== "Enter") return;
  event.preventDefault();
  if (Module.quiventaPress) Module.quiventaPress("Enter", "");
  nameField.value = typedName = "";
  nameField.blur();
  stage.focus();
});
