// The page around the game: shows the game's picture in one 4:3 box, the full-screen button, the
// controls of a touch screen, the name field while the game asks for a name, the recordings to
// download and to play back, and what the page says while loading and after the program ends.
// The game itself draws, listens and plays through its backend (src/platform/web/web_backend.cpp,
// with its JavaScript half in backend_library.js), which calls the Module hooks below.
"use strict";

const stage = document.getElementById("stage");
const screen = document.getElementById("screen");
const statusLine = document.getElementById("status");
const nameField = document.getElementById("name");

// The game draws each picture at its own size on a canvas of its own; the page enlarges it by
// whole multiples onto the canvas it shows, which the browser then fits smoothly to the 4:3 box:
// pixels stay square-edged and even, and every video mode fills the same box.
const picture = document.createElement("canvas");
// Read back by drawImage for every picture: kept in memory rather than on a graphics card.
picture.getContext("2d", {willReadFrequently: true});
const screenContext = screen.getContext("2d", {alpha: false});

// The enlarged picture for `width` x `height` in a box of boxWidth x boxHeight device pixels.
function enlargedSize(width, height, boxWidth, boxHeight) {
  const across = Math.max(1, Math.floor(boxWidth / width));
  const down = Math.max(1, Math.floor(boxHeight / height));
  return {width: width * across, height: height * down};
}

// Copies the picture (or the parts of it given in its own pixels) onto the shown canvas.
function showPicture(parts) {
  if (picture.width === 0 || picture.height === 0) return;
  const ratio = window.devicePixelRatio || 1;
  const size = enlargedSize(picture.width, picture.height, screen.clientWidth * ratio,
                            screen.clientHeight * ratio);
  if (screen.width !== size.width || screen.height !== size.height) {
    screen.width = size.width;
    screen.height = size.height;
    parts = null;
  }
  screenContext.imageSmoothingEnabled = false;
  const across = size.width / picture.width;
  const down = size.height / picture.height;
  if (parts) {
    for (const part of parts) {
      screenContext.drawImage(picture, part.x, part.y, part.width, part.height, part.x * across,
                              part.y * down, part.width * across, part.height * down);
    }
  } else {
    screenContext.drawImage(picture, 0, 0, size.width, size.height);
  }
}
new ResizeObserver(() => showPicture(null)).observe(screen);

// The name field, shown while the game reads a name. What the game holds of the name, as typed
// into the field so far: the field sends only the difference, one Backspace per character taken
// away, and takes only what the keyboard could type (printable ASCII), at most `nameRoom`.
let nameAsked = false;
let nameRoom = 0;
let typedName = "";
const press = (code, key, shift, paced) => {
  if (Module.quiventaPress) Module.quiventaPress(code, key, shift, false, paced);
};
function typeableName(text) {
  let kept = "";
  for (const character of text) {
    const point = character.codePointAt(0);
    if (point >= 32 && point <= 126 && kept.length < nameRoom) kept += character;
  }
  return kept;
}
function sendName() {
  const now = typeableName(nameField.value);
  if (nameField.value !== now) nameField.value = now;
  let same = 0;
  while (same < typedName.length && same < now.length && typedName[same] === now[same]) ++same;
  for (let i = same; i < typedName.length; ++i) press("Backspace", "", false, true);
  for (const character of now.slice(same)) {
    press("", character, character !== character.toLowerCase(), true);
  }
  typedName = now;
}
function showNameField(asked, room) {
  // A recording being played types its own name.
  if (playingBack) asked = false;
  if (asked === nameAsked) return;
  nameAsked = asked;
  nameField.hidden = !nameAsked;
  if (nameAsked) {
    nameRoom = room;
    nameField.maxLength = room;
    nameField.value = typedName = "";
    nameField.focus();
  } else {
    nameField.blur();
    stage.focus();
  }
}
nameField.addEventListener("input", () => {
  if (nameAsked) sendName();
});
// Keys typed in the field are the field's: none reaches the game as a key of its own.
nameField.addEventListener("keydown", (event) => {
  event.stopPropagation();
  if (event.key !== "Enter" || !nameAsked) return;
  event.preventDefault();
  sendName();
  press("Enter", "", false, true);
});
// While the name is asked, a key typed elsewhere on the page goes to the field.
window.addEventListener("keydown", (event) => {
  if (!nameAsked || event.target === nameField) return;
  if (event.ctrlKey || event.metaKey || event.altKey || /^F\d+$/.test(event.code)) return;
  event.stopPropagation();
  nameField.focus();
}, true);

// Recordings. After a game the page offers the run's recording (the desktop game's file format)
// to download; a recording dropped on the page, or opened with its button, is played back, Esc
// stopping it. The note over the picture says what is being played, or why a file was refused.
const note = document.getElementById("note");
const downloadButton = document.getElementById("download-recording");
const openButton = document.getElementById("open-recording");
const recordingFile = document.getElementById("recording-file");
let playingBack = false;
let programEnded = false;
let offered = null;  // the recording offered: {blob, name}
function showNote(text) {
  note.textContent = text;
  note.hidden = !text;
}
// The file name of a recording offered now, as the desktop game names its own.
function recordingName() {
  const stamp = new Date().toISOString().slice(0, 19).replace("T", "_").replaceAll(":", "-");
  return `quiventa-${stamp}.qvr`;
}
function playRecording(file) {
  if (!file) return;
  if (programEnded) showNote("QUIVENTA has ended. Reload the page to play a recording.");
  else if (!Module.quiventaRecording) showNote("QUIVENTA is still loading. Try again in a moment.");
  else Module.quiventaRecording(file);
  stage.focus();
}
downloadButton.addEventListener("click", () => {
  if (!offered) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(offered.blob);
  link.download = offered.name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});
openButton.addEventListener("click", () => recordingFile.click());
recordingFile.addEventListener("change", () => {
  playRecording(recordingFile.files[0]);
  recordingFile.value = "";
});
// A file dropped anywhere on the page is the game's: the browser would otherwise open it in place
// of the page.
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = "copy";
  document.body.classList.add("dropping");
});
document.addEventListener("dragleave", (event) => {
  if (!event.relatedTarget) document.body.classList.remove("dropping");
});
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  playRecording(event.dataTransfer.files[0]);
});
// A refusal is read once: the next key or a click on it puts it away.
const putNoteAway = () => {
  if (!playingBack) showNote("");
};
window.addEventListener("keydown", putNoteAway);
note.addEventListener("click", putNoteAway);

var Module = {
  canvas: picture,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onFirstFrame: () => {
    performance.mark("quiventa-first-frame");
    statusLine.hidden = true;
  },
  // A new picture is on the game's canvas; `parts` are what changed ({x, y, width, height}).
  onPicture: (parts) => showPicture(parts),
  onBorderColour: (colour) => {
    stage.style.background = colour;
  },
  // Whether the game asks for a name; its line takes `room` more characters.
  onNameAsked: (asked, room) => showNameField(asked, room),
  // A game controller typed `ascii` into the name: the field shows what the game holds.
  onNameTyped: (ascii) => {
    if (!nameAsked) return;
    if (ascii === 8) typedName = typedName.slice(0, -1);
    else if (ascii >= 32 && ascii <= 126 && typedName.length < nameRoom) {
      typedName += String.fromCharCode(ascii);
    }
    nameField.value = typedName;
  },
  onAbort: (what) => {
    statusLine.textContent = `QUIVENTA could not start: ${what}`;
    statusLine.hidden = false;
  },
  // After a game: its recording (a Blob) is offered in place of the last one.
  onRecordingOffered: (blob) => {
    offered = {blob, name: recordingName()};
    downloadButton.hidden = false;
  },
  onRecordingRefused: (message) => showNote(message),
  onPlayback: (playing) => {
    playingBack = playing;
    showNote(playing ? "Playing a recording. Esc stops it." : "");
  },
  onPlaybackStopped: (message) => {
    const sentence = message.charAt(0).toUpperCase() + message.slice(1);
    showNote(`${sentence}. Esc goes back to the game.`);
  },
  onProgramEnded: () => {
    programEnded = true;
    showNameField(false, 0);
    statusLine.textContent = "QUIVENTA has ended. Reload the page to play again.";
    statusLine.hidden = false;
    screen.hidden = true;
  },
};

window.addEventListener("load", () => stage.focus());

document.getElementById("fullscreen").addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen();
  stage.focus();
});
// The game keeps the keyboard: a click anywhere gives the focus back to it, or to the name field
// while a name is asked.
document.addEventListener("pointerup", () => (nameAsked ? nameField : stage).focus());

// On a touch screen, buttons type the keys; a held button repeats like a held key. While a name
// is asked, a button's letter goes into the name field and Enter ends the name.
if (window.matchMedia("(pointer: coarse)").matches || "ontouchstart" in window) {
  document.body.classList.add("touch");
}
for (const button of document.querySelectorAll(".pad button")) {
  let repeat = null;
  const type = () => {
    const {code, key = ""} = button.dataset;
    if (!nameAsked) {
      press(code, key);
    } else if (code === "Enter") {
      sendName();
      press("Enter", "", false, true);
    } else if (key.length === 1 && nameField.value.length < nameRoom) {
      nameField.value += key;
      sendName();
    }
  };
  const release = () => {
    clearTimeout(repeat);
    clearInterval(repeat);
    repeat = null;
  };
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    type();
    release();
    repeat = setTimeout(() => {
      repeat = setInterval(type, 100);
    }, 400);
  });
  for (const end of ["pointerup", "pointercancel", "pointerleave"]) {
    button.addEventListener(end, release);
  }
}

// Installed or not, the page plays offline: its files come from the service worker's cache.
if ("serviceWorker" in navigator && window.isSecureContext) {
  navigator.serviceWorker.register("sw.js").catch((error) => {
    console.info("QUIVENTA will not play offline:", error.message);
  });
}
