import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { DeleteConfirmDialog } from "./delete-confirm-dialog";

const open = async (name = /Delete design/) => {
  await userEvent.click(screen.getByRole("button", { name }));
  return screen.findByRole("alertdialog");
};

describe("DeleteConfirmDialog", () => {
  it.each([
    [
      undefined,
      "Delete design",
      "This action cannot be undone. This will permanently delete the design and remove it from your knowledge base.",
    ],
    [
      "Flow: main",
      'Delete "Flow: main"',
      'This action cannot be undone. This will permanently delete the design "Flow: main" and remove it from your knowledge base.',
    ],
  ])("with the title %s reads %s", async (entityTitle, title, description) => {
    render(<DeleteConfirmDialog entityName="design" entityTitle={entityTitle} onConfirm={vi.fn()} />);
    const dialog = await open();
    expect(screen.getByRole("heading", { name: title })).toBeInTheDocument();
    expect(dialog).toHaveAccessibleDescription(description);
    expect(screen.getByRole("button", { name: "Cancel" })).toHaveFocus();
  });

  it("runs onConfirm on Delete and closes; Cancel and Escape close without it", async () => {
    const onConfirm = vi.fn(async () => {});
    render(<DeleteConfirmDialog entityName="design" onConfirm={onConfirm} />);

    await open();
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument());

    await open();
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument());
    expect(onConfirm).not.toHaveBeenCalled();

    await open();
    await userEvent.click(screen.getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument());
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it("stays open on a click outside it", async () => {
    render(<DeleteConfirmDialog entityName="design" onConfirm={vi.fn()} />);
    await open();
    const overlay = document.querySelector("[data-slot=alert-dialog-overlay]")!;
    fireEvent.pointerDown(overlay);
    fireEvent.click(overlay);
    expect(screen.getByRole("alertdialog")).toBeInTheDocument();
  });

  it("offers a menu row for other variants and takes a given trigger", async () => {
    const { unmount } = render(<DeleteConfirmDialog entityName="note" variant="menu" onConfirm={vi.fn()} />);
    expect(screen.getByRole("button", { name: "Delete" })).toBeInTheDocument();
    unmount();
    render(
      <DeleteConfirmDialog entityName="note" trigger={<button>Remove it</button>} onConfirm={vi.fn()} />,
    );
    await open(/Remove it/);
    expect(screen.getByRole("heading", { name: "Delete note" })).toBeInTheDocument();
  });
});
