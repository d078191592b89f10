import { useRef, useState, type ChangeEvent } from "react";
import { useFormContext, useWatch } from "react-hook-form";
import { CloudUpload } from "lucide-react";
import { parse as parseYaml } from "yaml";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/components/ui/tabs";
import type { OpenApiFormData } from "@/models/item-schemas";
import {
  ContentField,
  DescriptionField,
  FieldRow,
  SelectField,
  TagsField,
  TitleField,
  UrlField,
} from "./item-fields";

export const openApiVersions = ["3.0.0", "3.0.1", "3.0.2", "3.0.3", "3.1.0", "3.1.1"] as const;
export const openApiFormats = ["yaml", "json"] as const;

const versionOptions = openApiVersions.map((value) => ({ value, label: value }));
const formatOptions = openApiFormats.map((value) => ({ value, label: value.toUpperCase() }));

const changed = { shouldValidate: true, shouldDirty: true } as const;

function readAsText(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error);
    reader.readAsText(file);
  });
}

/** The document's `info.title`, read with the selected format; nothing when it does not parse. */
function titleOf(text: string, format: string | null | undefined): string | undefined {
  try {
    const document: unknown = format === "json" ? JSON.parse(text) : parseYaml(text);
    const title = (document as { info?: { title?: unknown } } | null)?.info?.title;
    return typeof title === "string" ? title : undefined;
  } catch {
    return undefined;
  }
}

export function OpenApiFields() {
  const { control, getValues, setValue } = useFormContext<OpenApiFormData>();
  const format = useWatch({ control, name: "format" });
  const content = useWatch({ control, name: "content" });
  const [tab, setTab] = useState("paste");
  const [readError, setReadError] = useState<string | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const shownFormat = (format ?? "").toUpperCase();

  // The selected format is taken as the file's; nothing is detected from its name.
  const readFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (!file) return;
    setReadError(null);
    let text: string;
    try {
      text = await readAsText(file);
    } catch {
      setReadError("Error reading file");
      return;
    }
    setValue("content", text, changed);
    const title = titleOf(text, format);
    if (title && !getValues("title")) setValue("title", title, changed);
  };

  return (
    <>
      <FieldRow>
        <TitleField
          placeholder="Enter a title for your OpenAPI specification"
          description="A descriptive title for your API specification"
        />
        <div className="grid grid-cols-2 gap-4">
          <SelectField<OpenApiFormData>
            name="version"
            label="Version *"
            placeholder="Select version"
            options={versionOptions}
          />
          <SelectField<OpenApiFormData>
            name="format"
            label="Format *"
            placeholder="Select format"
            options={formatOptions}
          />
        </div>
      </FieldRow>
      <DescriptionField
        placeholder="Enter a description for your OpenAPI specification"
        description="A brief description of your API specification"
      />
      <Tabs value={tab} onValueChange={setTab}>
        <TabsList>
          <TabsTrigger value="paste">Paste Specification</TabsTrigger>
          <TabsTrigger value="upload">Upload File</TabsTrigger>
        </TabsList>
        <TabsContent value="paste">
          <ContentField
            label="OpenAPI Specification *"
            placeholder={`Paste your OpenAPI ${shownFormat} here`}
            description={`Paste your OpenAPI specification in ${shownFormat} format`}
            className="max-h-[600px] min-h-[200px] font-mono"
          />
        </TabsContent>
        <TabsContent value="upload" className="flex flex-col gap-2">
          <button
            type="button"
            onClick={() => fileInput.current?.click()}
            className="hover:bg-accent/40 flex w-full flex-col items-center gap-2 rounded-lg border-2 border-dashed p-10 text-center"
          >
            <CloudUpload className="text-muted-foreground size-10" aria-hidden />
            {content ? (
              <>
                <span className="font-medium">File uploaded successfully</span>
                <span className="text-muted-foreground text-sm">{shownFormat} format detected</span>
              </>
            ) : (
              <>
                <span className="font-medium">Click to upload or drag and drop</span>
                <span className="text-muted-foreground text-sm">JSON or YAML files</span>
              </>
            )}
          </button>
          <input
            ref={fileInput}
            type="file"
            accept=".json,.yaml,.yml"
            hidden
            data-testid="openapi-file-input"
            onChange={(event) => void readFile(event)}
          />
          {readError && <p className="text-destructive text-sm">{readError}</p>}
        </TabsContent>
      </Tabs>
      <UrlField
        name="sourceUrl"
        label="Source URL"
        placeholder="https://api.example.com/openapi.yaml"
        description="Original source of this API specification, if applicable"
      />
      <TagsField description="Tags help categorize and find your API specifications later" />
    </>
  );
}
