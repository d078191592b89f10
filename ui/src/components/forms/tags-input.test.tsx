import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { TagsInput, type TagsInputProps } from "./tags-input";

// The form owns the list; this holder plays the form and records every change.
function Holder({
  initial = [],
  onSubmit,
  ...props
}: Partial<TagsInputProps> & {
  initial?: string[];
  onSubmit?: () => void;
}) {
  const [tags, setTags] = useState(initial);
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit?.();
      }}
    >
      <TagsInput
        {...props}
        value={tags}
        onChange={(next) => {
          props.onChange?.(next);
          setTags(next);
        }}
      />
    </form>
  );
}

const setup = (props: Parameters<typeof Holder>[0] = {}) => {
  const onChange = vi.fn();
  const onSubmit = vi.fn();
  render(<Holder onChange={onChange} onSubmit={onSubmit} {...props} />);
  return { user: userEvent.setup(), onChange, onSubmit, input: screen.getByRole("textbox") };
};

const tagTexts = () => screen.queryAllByRole("listitem").map((item) => item.textContent);
const error = () => document.getElementById("tag-input-error")?.textContent ?? null;

describe("TagsInput", () => {
  it("starts empty, inside its labelled region", () => {
    setup();
    expect(screen.getByRole("region", { name: "Tag input" })).toBeInTheDocument();
    expect(screen.getByRole("list")).toHaveTextContent("No tags added yet");
    expect(screen.getByPlaceholderText("Add tags")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Add tag" })).toBeDisabled();
  });

  it("adds a trimmed tag and refuses the same word in another case", async () => {
    const { user, input, onChange } = setup();
    await user.type(input, "  react  {Enter}");
    expect(onChange).toHaveBeenLastCalledWith(["react"]);
    expect(input).toHaveValue("");
    await user.type(input, "React{Enter}");
    expect(error()).toBe("This tag already exists");
    expect(input).toHaveAttribute("aria-invalid", "true");
    expect(input).toHaveAttribute("aria-describedby", "tag-input-error");
    expect(onChange).toHaveBeenCalledTimes(1);
    // The next key clears the message.
    await user.type(input, "x");
    expect(error()).toBeNull();
    expect(input).not.toHaveAttribute("aria-invalid");
  });

  it.each([
    ["c++", "Tags can only contain letters, numbers, spaces, and hyphens"],
    ["a".repeat(51), "Tag cannot exceed 50 characters"],
    ["naïve", "Tags can only contain letters, numbers, spaces, and hyphens"],
  ])("refuses %s with %s", async (tag, message) => {
    const { user, input, onChange } = setup();
    await user.type(input, `${tag}{Enter}`);
    expect(error()).toBe(message);
    expect(onChange).not.toHaveBeenCalled();
  });

  it.each([["snake_case"], ["two words"], ["kebab-case"], ["a".repeat(50)]])("accepts %s", async (tag) => {
    const { user, input, onChange } = setup();
    await user.type(input, `${tag}{Enter}`);
    expect(onChange).toHaveBeenLastCalledWith([tag]);
  });

  it("applies its own length, pattern and duplicate settings", async () => {
    const { user, input, onChange } = setup({
      minTagLength: 3,
      validationPattern: /^[a-z]+$/,
      validationMessage: "Lower case only",
      allowDuplicates: true,
      initial: ["abc"],
    });
    await user.type(input, "ab{Enter}");
    expect(error()).toBe("Tag must be at least 3 characters");
    await user.clear(input);
    await user.type(input, "ABC{Enter}");
    expect(error()).toBe("Lower case only");
    await user.clear(input);
    await user.type(input, "abc{Enter}");
    expect(onChange).toHaveBeenLastCalledWith(["abc", "abc"]);
  });

  it("splits on commas and adds with Enter, Tab and the button, never submitting the form", async () => {
    const { user, input, onSubmit } = setup();
    await user.type(input, "a,b{Enter}");
    expect(tagTexts()).toEqual(["a", "b"]);
    await user.type(input, "c");
    await user.click(screen.getByRole("button", { name: "Add tag" }));
    await user.type(input, "d");
    await user.tab();
    expect(tagTexts()).toEqual(["a", "b", "c", "d"]);
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it("adds nothing on Tab with only blanks, and lets the focus move on", async () => {
    const { user, input, onChange } = setup();
    await user.type(input, "   ");
    await user.tab();
    expect(onChange).not.toHaveBeenCalled();
    expect(input).not.toHaveFocus();
  });

  it("Backspace removes the last tag only from an empty input", async () => {
    const { user, input } = setup({ initial: ["a", "b"] });
    await user.type(input, "xy{Backspace}");
    expect(input).toHaveValue("x");
    expect(tagTexts()).toEqual(["a", "b"]);
    await user.type(input, "{Backspace}{Backspace}");
    expect(tagTexts()).toEqual(["a"]);
  });

  it("removes a tag with its button, leaving out every equal one", async () => {
    const { user, input, onChange } = setup({ initial: ["a", "b", "a"], allowDuplicates: true });
    await user.click(screen.getAllByRole("button", { name: "Remove a tag" })[1]);
    expect(onChange).toHaveBeenLastCalledWith(["b"]);
    expect(input).toHaveFocus();
  });

  it("walks the badges with the arrow keys and removes with Delete and Backspace", async () => {
    const { user, input } = setup({ initial: ["a", "b", "c", "d"] });
    const badge = (text: string) => screen.getAllByRole("listitem").find((item) => item.textContent === text);
    const ringed = () =>
      screen
        .getAllByRole("listitem")
        .filter((item) => item.className.includes("ring-2"))
        .map((item) => item.textContent);

    await user.click(input);
    await user.keyboard("{ArrowLeft}");
    expect(badge("d")).toHaveFocus();
    expect(ringed()).toEqual(["d"]);
    await user.keyboard("{ArrowLeft}{ArrowLeft}");
    expect(badge("b")).toHaveFocus();
    await user.keyboard("{ArrowRight}");
    expect(badge("c")).toHaveFocus();

    await user.keyboard("{Backspace}");
    expect(tagTexts()).toEqual(["a", "b", "d"]);
    expect(badge("b")).toHaveFocus();
    expect(ringed()).toEqual(["b"]);

    await user.keyboard("{Delete}");
    expect(tagTexts()).toEqual(["a", "d"]);
    expect(input).toHaveFocus();
    expect(ringed()).toEqual([]);

    await user.keyboard("{ArrowLeft}{ArrowRight}");
    expect(input).toHaveFocus();
    expect(ringed()).toEqual([]);
  });

  it("with 20 tags the input is closed until a tag is removed", async () => {
    const initial = Array.from({ length: 20 }, (_, i) => `t${i}`);
    const { user, input } = setup({ initial });
    expect(input).toBeDisabled();
    expect(input).toHaveAttribute("placeholder", "Maximum 20 tags reached");
    expect(screen.getByRole("button", { name: "Add tag" })).toBeDisabled();
    expect(screen.getByRole("alert")).toHaveTextContent("Maximum of 20 tags reached");
    await user.click(screen.getByRole("button", { name: "Remove t3 tag" }));
    expect(input).toBeEnabled();
    expect(input).toHaveAttribute("placeholder", "Add tags");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("honours its own maximum and placeholder", () => {
    setup({ initial: ["a", "b"], maxTags: 2, placeholder: "Add tags and press Enter" });
    expect(screen.getByRole("textbox")).toHaveAttribute("placeholder", "Maximum 2 tags reached");
    expect(screen.getByRole("alert")).toHaveTextContent("Maximum of 2 tags reached");
  });
});
